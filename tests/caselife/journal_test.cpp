// The journal on disk: what an entry of each kind holds when read back, the
// header that binds the journal to its case file, refused entries, a torn
// tail, damage, and journals beside a restored or another case file.
#include "caselife_fixture.h"

#include "caselife/case_life.h"
#include "caselife/journal_io.h"
#include "caselife/journal_writer.h"
#include "store/platform_file.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace tamarek;
using namespace tamarek::caselife;
using namespace tamarek::caselife::testing;

namespace {

const int kMonday = day(2026, 11, 2);

std::uint64_t u64At(const QByteArray& b, qsizetype at) {
    return format::get64(reinterpret_cast<const std::uint8_t*>(b.constData()) + at);
}
std::uint32_t u32At(const QByteArray& b, qsizetype at) {
    return format::get32(reinterpret_cast<const std::uint8_t*>(b.constData()) + at);
}

CaseDigest digestOfCase(const CaseFolder& folder, std::int64_t position) {
    const QByteArray cases = folder.caseBytes();
    return digestOf(RecordView(reinterpret_cast<const std::uint8_t*>(cases.constData()) + position * 488));
}

QString refusal(const CaseFolder& folder, std::int64_t position, const NewEntry& entry,
                const EntryStamp& stamp = stampOn(kMonday)) {
    try {
        appendEntry(folder.caseFile(), position, entry, stamp);
    } catch (const EntryRefused& e) {
        return QStringLiteral("#%1").arg(static_cast<int>(e.problem()));
    } catch (const JournalError& e) {
        return e.text();
    }
    return QStringLiteral("(added)");
}

// How refusal() shows a refusal by the rules.
QString code(EntryProblem p) { return QStringLiteral("#%1").arg(static_cast<int>(p)); }

}  // namespace

TEST(Journal, EveryKindOfEntryIsReadBackWithItsCaseTimeClerkAndTexts) {
    struct Kind {
        NewEntry entry;
        EntryKind kind;
        std::uint8_t detail;
        QString first, second;
    };
    const std::vector<Kind> kinds = {
        {NewEntry::sentToService(QStringLiteral("Hűtő-Szerviz Kft."), QStringLiteral("SZ-2026/118")),
         EntryKind::SentToService, 0, QStringLiteral("Hűtő-Szerviz Kft."), QStringLiteral("SZ-2026/118")},
        {NewEntry::backFromService(QStringLiteral("Kicserélt fűtőszál")),
         EntryKind::BackFromService,
         0,
         QStringLiteral("Kicserélt fűtőszál"),
         {}},
        {NewEntry::customerTold(ToldBy::Sms, QStringLiteral("Átvehető a boltban")),
         EntryKind::CustomerTold,
         static_cast<std::uint8_t>(ToldBy::Sms),
         QStringLiteral("Átvehető a boltban"),
         {}},
        // The case's claim is "Csere": a replacement needs no reason.
        {NewEntry::closed(Settlement::Replaced),
         EntryKind::Closed,
         static_cast<std::uint8_t>(Settlement::Replaced),
         {},
         {}},
        {NewEntry::note(QStringLiteral("Az ügyfél sürgeti")),
         EntryKind::Note,
         0,
         QStringLiteral("Az ügyfél sürgeti"),
         {}},
        {NewEntry::correction(4, QStringLiteral("Másik ügyhöz tartozott")),
         EntryKind::Correction,
         0,
         QStringLiteral("Másik ügyhöz tartozott"),
         {}},
    };
    const CaseFolder folder;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const AppendedEntry added = appendEntry(folder.caseFile(), 1, kinds[i].entry,
                                                stampOn(kMonday + static_cast<int>(i), QStringLiteral("Kovács Éva")));
        EXPECT_EQ(added.sequence, i);
    }

    JournalScan scan;
    const auto read = readAll(folder.caseFile(), &scan);
    ASSERT_EQ(read.size(), kinds.size());
    EXPECT_EQ(scan.entries, kinds.size());
    EXPECT_EQ(scan.damaged + scan.outOfSequence + scan.tailBytes, 0u);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(i);
        const ReadEntry& e = read[i];
        EXPECT_EQ(e.sequence, i);
        EXPECT_EQ(e.position, 1);
        EXPECT_EQ(e.digest, digestOfCase(folder, 1));
        EXPECT_EQ(e.utcMillis, stampOn(kMonday + static_cast<int>(i)).utcMillis);
        EXPECT_EQ(e.offsetMinutes, 60);
        EXPECT_EQ(e.localDay, kMonday + static_cast<int>(i));
        EXPECT_EQ(e.clerk, QStringLiteral("Kovács Éva"));
        EXPECT_EQ(e.kind, kinds[i].kind);
        EXPECT_EQ(e.detail, kinds[i].detail);
        EXPECT_EQ(e.first, kinds[i].first);
        EXPECT_EQ(e.second, kinds[i].second);
        EXPECT_EQ(e.voids, kinds[i].kind == EntryKind::Correction ? 4u : format::kNoEntry);
    }
}

TEST(Journal, AScanFromAnEarlierEndReadsOnlyWhatWasAddedSince) {
    const CaseFolder folder;
    for (int i = 0; i < 3; ++i)
        appendEntry(folder.caseFile(), i, NewEntry::note(QStringLiteral("régi %1").arg(i)), stampOn(kMonday));
    const JournalReader reader(folder.caseFile());
    std::vector<std::int64_t> offsets;
    const JournalScan before = reader.scan([&](const EntryView& e) { offsets.push_back(e.offset()); });
    ASSERT_EQ(offsets.size(), 3u);
    EXPECT_EQ(offsets[0], 64);
    appendEntry(folder.caseFile(), 0, NewEntry::note(QStringLiteral("új")), stampOn(kMonday));

    std::vector<QString> since;
    reader.scan([&](const EntryView& e) { since.push_back(e.first()); }, {before.end, std::nullopt});
    EXPECT_EQ(since, std::vector<QString>{QStringLiteral("új")});
    since.clear();
    reader.scan([&](const EntryView& e) { since.push_back(e.first()); }, {offsets[1], before.end});
    EXPECT_EQ(since, (std::vector<QString>{QStringLiteral("régi 1"), QStringLiteral("régi 2")}));
}

TEST(Journal, TheFirstEntryMakesTheJournalBesideTheCaseFileBoundToItsFirstCase) {
    const CaseFolder folder;
    EXPECT_EQ(pathText(folder.journal().filename()), QStringLiteral("garanciális_ügyek.naplo"));
    const AppendedEntry added = appendEntry(folder.caseFile(), 2, NewEntry::note(QStringLiteral("Hívtuk")),
                                            stampOn(kMonday));
    EXPECT_EQ(added.offset, 64);

    const QByteArray b = folder.journalBytes();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(b.constData());
    EXPECT_EQ(b.left(8), QByteArray("TAMNAPLO"));
    EXPECT_EQ(format::get16(bytes + 8), 1);
    EXPECT_EQ(format::get16(bytes + 10), 64);
    EXPECT_EQ(CaseDigest::at(bytes + 16), digestOfCase(folder, 0));
    EXPECT_EQ(u64At(b, 32), static_cast<std::uint64_t>(stampOn(kMonday).utcMillis));
    EXPECT_EQ(u64At(b, 40), format::check64(bytes, 40));
    EXPECT_EQ(u64At(b, 48), static_cast<std::uint64_t>(b.size()));
    EXPECT_EQ(u64At(b, 56), format::check64(bytes + 48, 8));

    // The frame: the body's length before and after, the check over both.
    const std::uint32_t n = u32At(b, 64);
    ASSERT_EQ(b.size(), 64 + 16 + static_cast<qsizetype>(n));
    EXPECT_EQ(u32At(b, b.size() - 4), n);
    EXPECT_EQ(u64At(b, 68 + n), format::check64(bytes + 64, 4 + n));
    const std::uint8_t* body = bytes + 68;
    EXPECT_EQ(format::get32(body + 0), 0u);  // the sequence
    EXPECT_EQ(format::get64(body + 4), 2u);  // the case's position
    EXPECT_EQ(CaseDigest::at(body + 12), digestOfCase(folder, 2));
    EXPECT_EQ(body[38], static_cast<std::uint8_t>(EntryKind::Note));
    // The texts: the clerk, then the note in UTF-8 ("í" is two bytes).
    EXPECT_EQ(format::get16(body + 44), QByteArray("Kiss Anna").size());
    EXPECT_EQ(format::get16(body + 44 + 2 + 9), QByteArray("H\xc3\xadvtuk").size());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(body + 44 + 2 + 9 + 2), 7), QByteArray("H\xc3\xadvtuk"));
}

TEST(Journal, AnEntryThatCannotBeAddedIsRefusedWithItsReasonAndWritesNothing) {
    const CaseFolder folder;
    EXPECT_EQ(refusal(folder, 0, NewEntry::note(QStringLiteral(" "))), code(EntryProblem::EmptyNote));
    EXPECT_FALSE(std::filesystem::exists(folder.journal())) << "a refused first entry made a journal";

    appendEntry(folder.caseFile(), 0, NewEntry::note(QStringLiteral("első")), stampOn(kMonday));
    const QByteArray before = folder.journalBytes();
    struct Refused {
        std::int64_t position;
        NewEntry entry;
        QString why;
    };
    const std::vector<Refused> refused = {
        {3, NewEntry::note(QStringLiteral("x")),
         QStringLiteral("There is no case at position 3: garanciális_ügyek.gar holds 3.")},
        {-1, NewEntry::note(QStringLiteral("x")),
         QStringLiteral("There is no case at position -1: garanciális_ügyek.gar holds 3.")},
        {0, NewEntry::sentToService(QString(), QStringLiteral("R-1")), code(EntryProblem::NoService)},
        {0, NewEntry::customerTold(ToldBy::Phone, QString()), code(EntryProblem::NoToldWhat)},
        {0, NewEntry::customerTold(static_cast<ToldBy>(9), QStringLiteral("x")), code(EntryProblem::NoToldBy)},
        {0, NewEntry::closed(Settlement::Rejected), code(EntryProblem::RejectionNeedsReason)},
        // The claim is "Csere": a repair is not what the customer asked for.
        {0, NewEntry::closed(Settlement::Repaired), code(EntryProblem::SettlementNeedsReason)},
        {0, NewEntry::closed(Settlement::PriceReduced), code(EntryProblem::SettlementNeedsReason)},
        {0, NewEntry::closed(static_cast<Settlement>(0), QStringLiteral("x")), code(EntryProblem::NoSettlement)},
        {0, NewEntry::correction(1, QStringLiteral("x")), code(EntryProblem::VoidsNoEntry)},
        {0, NewEntry::correction(0, QString()), code(EntryProblem::CorrectionNeedsWhy)},
        {0, NewEntry{EntryKind::Note, 2, format::kNoEntry, QStringLiteral("x"), {}},
         code(EntryProblem::DetailNotTaken)},
        {0, NewEntry{static_cast<EntryKind>(7), 0, format::kNoEntry, QStringLiteral("x"), {}},
         code(EntryProblem::NoKind)},
        {0, NewEntry::note(QString(16385, QLatin1Char('x'))), code(EntryProblem::TextTooLong)},
    };
    for (const Refused& r : refused) EXPECT_EQ(refusal(folder, r.position, r.entry), r.why);
    EXPECT_EQ(refusal(folder, 0, NewEntry::note(QStringLiteral("x")), stampOn(kMonday, QStringLiteral("  "))),
              code(EntryProblem::NoClerk));
    EXPECT_EQ(folder.journalBytes(), before);

    // What the claim asked for needs no reason; a rejection always does.
    TCaseRecord csere = tamarek::testing::caseRecord(CaseFields{});
    EXPECT_FALSE(reasonRequired(Settlement::Replaced, csere.view()));
    EXPECT_TRUE(reasonRequired(Settlement::Rejected, csere.view()));
    CaseFields repair;
    repair.fogyigeny = QStringLiteral("Szervizbe átvétel");
    EXPECT_FALSE(reasonRequired(Settlement::Repaired, tamarek::testing::caseRecord(repair).view()));
    CaseFields refund;
    refund.fogyigeny = QStringLiteral("Visszavétel");
    EXPECT_FALSE(reasonRequired(Settlement::Refunded, tamarek::testing::caseRecord(refund).view()));
    EXPECT_TRUE(reasonRequired(Settlement::Replaced, tamarek::testing::caseRecord(refund).view()));
}

TEST(Journal, ATornTailIsIgnoredAndTheNextEntryOverwritesIt) {
    const CaseFolder folder;
    for (int i = 0; i < 2; ++i)
        appendEntry(folder.caseFile(), i, NewEntry::note(QStringLiteral("jegyzet %1").arg(i)), stampOn(kMonday));
    const QByteArray whole = folder.journalBytes();
    const QByteArray third = encodeEntry(2, 0, digestOfCase(folder, 0), stampOn(kMonday),
                                         NewEntry::note(QStringLiteral("félbeszakadt")));

    // Torn part-way through its frame, and whole but never confirmed (killed
    // between the two flushes): both lie past the header's end.
    for (const QByteArray& tail : {third.left(30), third}) {
        SCOPED_TRACE(tail.size());
        folder.setJournalBytes(whole + tail);
        JournalScan scan;
        EXPECT_EQ(readAll(folder.caseFile(), &scan).size(), 2u);
        EXPECT_EQ(scan.tailBytes, tail.size());
        EXPECT_EQ(scan.end, whole.size());
        EXPECT_FALSE(scan.isDamaged());

        const AppendedEntry added = appendEntry(
            folder.caseFile(), 1, NewEntry::note(QStringLiteral("a következő, hosszabb bejegyzés")), stampOn(kMonday));
        EXPECT_EQ(added.sequence, 2u);
        EXPECT_EQ(added.offset, whole.size());
        const auto read = readAll(folder.caseFile(), &scan);
        ASSERT_EQ(read.size(), 3u);
        EXPECT_EQ(read[2].first, QStringLiteral("a következő, hosszabb bejegyzés"));
        EXPECT_EQ(scan.tailBytes, 0);
    }
}

TEST(Journal, ADamagedEntryIsSkippedAndCountedAndTheJournalGoesOn) {
    const CaseFolder folder;
    for (int i = 0; i < 3; ++i)
        appendEntry(folder.caseFile(), 0, NewEntry::note(QStringLiteral("jegyzet %1").arg(i)), stampOn(kMonday));
    QByteArray b = folder.journalBytes();
    const qsizetype second = 64 + 16 + u32At(b, 64);
    b[second + 4 + 50] = static_cast<char>(b[second + 4 + 50] ^ 0x01);  // a bit of the second entry
    folder.setJournalBytes(b);

    JournalScan scan;
    auto read = readAll(folder.caseFile(), &scan);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].first, QStringLiteral("jegyzet 0"));
    EXPECT_EQ(read[1].first, QStringLiteral("jegyzet 2"));
    EXPECT_EQ(scan.damaged, 1u);
    EXPECT_EQ(scan.outOfSequence, 1u);
    // The tail is whole, so the next entry needs nothing else.
    EXPECT_EQ(appendEntry(folder.caseFile(), 0, NewEntry::note(QStringLiteral("x")), stampOn(kMonday)).sequence, 3u);

    // A length no frame has: the entries after it are found again by the
    // next frame whose check holds, and the damaged bytes are named.
    b = folder.journalBytes();
    const qsizetype third = second + 16 + u32At(b, second);
    format::put32(reinterpret_cast<std::uint8_t*>(b.data()) + second, 0x00FFFFFF);
    folder.setJournalBytes(b);
    read = readAll(folder.caseFile(), &scan);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[1].first, QStringLiteral("jegyzet 2"));
    EXPECT_EQ(read[2].first, QStringLiteral("x"));
    EXPECT_EQ(scan.damaged, 1u);
    ASSERT_EQ(scan.damage.size(), 1u);
    EXPECT_EQ(scan.damage[0].from, second);
    EXPECT_EQ(scan.damage[0].to, third);
    const auto report = damageReport(scan, folder.journal());
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->contains(QStringLiteral("bytes %1 to %2").arg(second).arg(third - 1))) << report->toStdString();
}

TEST(Journal, ADamagedEndInTheHeaderIsFoundAgainByFollowingTheEntries) {
    const CaseFolder folder;
    for (int i = 0; i < 3; ++i)
        appendEntry(folder.caseFile(), 0, NewEntry::note(QStringLiteral("jegyzet %1").arg(i)), stampOn(kMonday));
    QByteArray b = folder.journalBytes();
    b[56] = static_cast<char>(b[56] ^ 0x40);  // the end slot's check
    folder.setJournalBytes(b);

    JournalScan scan;
    EXPECT_EQ(readAll(folder.caseFile(), &scan).size(), 3u);
    EXPECT_TRUE(scan.endRecovered);
    EXPECT_EQ(scan.end, b.size());
    EXPECT_EQ(appendEntry(folder.caseFile(), 0, NewEntry::note(QStringLiteral("x")), stampOn(kMonday)).sequence, 3u);
    EXPECT_EQ(readAll(folder.caseFile(), &scan).size(), 4u);
    EXPECT_FALSE(scan.endRecovered) << "the append wrote a whole end again";
}

TEST(Journal, AddingAnEntryToALongJournalReadsItOnce) {
    // 100 000 entries, put down directly: appending them one by one would
    // flush 200 000 times.
    constexpr std::uint32_t kEntries = 100'000;
    const CaseFolder folder;
    const CaseDigest first = digestOfCase(folder, 0);
    const auto header = io::encodeHeader(first, 0, 0);
    QByteArray journal(reinterpret_cast<const char*>(header.data()), static_cast<qsizetype>(header.size()));
    for (std::uint32_t i = 0; i < kEntries; ++i)
        journal += encodeEntry(i, 0, first, stampOn(kMonday), NewEntry::note(QStringLiteral("jegyzet %1").arg(i)));
    const auto end = io::encodeEnd(journal.size());
    std::memcpy(journal.data() + 48, end.data(), end.size());
    folder.setJournalBytes(journal);
    ASSERT_GT(journal.size(), 4 * 1024 * 1024);

    // The writer reads the journal once, for the case's steps, and its tail:
    // reads past one journal and 64 KiB fail, so a writer that followed the
    // entries from the start a second time would stop.
    platform::testing::failReadsAfter(journal.size() + 64 * 1024, EIO);
    AppendedEntry added{};
    EXPECT_NO_THROW(
        added = appendEntry(folder.caseFile(), 1, NewEntry::note(QStringLiteral("az utolsó")), stampOn(kMonday)));
    platform::testing::failReadsAfter(-1, 0);
    EXPECT_EQ(added.sequence, kEntries);
    EXPECT_EQ(added.offset, journal.size());

    JournalScan scan;
    const auto read = readAll(folder.caseFile(), &scan);
    ASSERT_EQ(read.size(), kEntries + 1);
    EXPECT_EQ(read.back().first, QStringLiteral("az utolsó"));
    EXPECT_EQ(scan.outOfSequence, 0u);
}

TEST(Journal, AJournalOfAnotherCaseFileIsRefusedAndLeftAsItIs) {
    const CaseFolder ours;
    CaseFields other;
    other.name = QStringLiteral("Másik Bolt Ügyfele");
    const CaseFolder theirs({other});
    appendEntry(theirs.caseFile(), 0, NewEntry::note(QStringLiteral("az övék")), stampOn(kMonday));
    ours.setJournalBytes(theirs.journalBytes());

    const QString why = QStringLiteral(
        "garanciális_ügyek.naplo belongs to another case file: its first case is not the first case of "
        "garanciális_ügyek.gar. It is left as it is; move it away to start a new journal.");
    try {
        readAll(ours.caseFile());
        ADD_FAILURE() << "the reader took another case file's journal";
    } catch (const JournalError& e) {
        EXPECT_EQ(e.text(), why);
    }
    EXPECT_EQ(refusal(ours, 0, NewEntry::note(QStringLiteral("a miénk"))), why);
    EXPECT_EQ(ours.journalBytes(), theirs.journalBytes());

    // An emptied case file has no first case to match.
    ours.writeCases({});
    EXPECT_THROW(readAll(ours.caseFile()), JournalError);

    // Nor is just any file a journal.
    ours.writeCases(someCases(1));
    ours.setJournalBytes(QByteArray("Ez nem napló, hanem egy levél a szervizhez.").repeated(3));
    EXPECT_EQ(refusal(ours, 0, NewEntry::note(QStringLiteral("x"))),
              QStringLiteral("garanciális_ügyek.naplo is not a case journal."));
}

TEST(Journal, BesideARestoredCaseFileEntriesApplyOnlyToTheCasesItStillHolds) {
    const CaseFolder folder(someCases(3));
    appendEntry(folder.caseFile(), 0, NewEntry::sentToService(QStringLiteral("Szerviz"), {}), stampOn(kMonday));
    appendEntry(folder.caseFile(), 2, NewEntry::sentToService(QStringLiteral("Szerviz"), {}), stampOn(kMonday));
    appendEntry(folder.caseFile(), 1, NewEntry::customerTold(ToldBy::Phone, QStringLiteral("Javítás alatt")),
                stampOn(kMonday + 1));

    // A backup from before case 2 was saved: the first case is the same, so
    // the journal is this file's; the entry about case 2 has no case.
    folder.writeCases(someCases(2));
    CaseLives lives = CaseLives::read(folder.caseFile());
    ASSERT_EQ(lives.size(), 2u);
    EXPECT_EQ(lives[0].state, CaseState::AtService);
    EXPECT_EQ(lives[1].answeredDay, kMonday + 1);
    EXPECT_EQ(lives.noSuchCase(), 1u);
    ASSERT_EQ(lives.listed().size(), 1u);
    EXPECT_EQ(lives.listed()[0].kind, LifeProblem::Kind::NoSuchCase);
    EXPECT_EQ(lives.listed()[0].sequence, 1u);

    // A desk then saves another case at position 2: the old entry is about
    // other bytes and stays unapplied; new entries about the new case apply.
    std::vector<CaseFields> now = someCases(2);
    CaseFields newer;
    newer.name = QStringLiteral("Új Ügyfél");
    newer.sorszam = 2;
    now.push_back(newer);
    folder.writeCases(now);
    appendEntry(folder.caseFile(), 2, NewEntry::note(QStringLiteral("új ügy")), stampOn(kMonday + 2));
    lives = CaseLives::read(folder.caseFile());
    EXPECT_EQ(lives[2].state, CaseState::Open);
    EXPECT_EQ(lives[2].entries, 1u);
    EXPECT_EQ(lives[2].otherCase, 1);
    EXPECT_EQ(lives.otherCase(), 1u);
    EXPECT_EQ(lives[0].state, CaseState::AtService);
}
