// Each case's state folded from its entries: the road from open to closed,
// the days that meet the deadlines, and corrections that void an entry or
// that void nothing.
#include "caselife_fixture.h"

#include "caselife/case_life.h"
#include "caselife/journal_io.h"
#include "caselife/journal_writer.h"

#include <cstring>

#include <gtest/gtest.h>

using namespace tamarek;
using namespace tamarek::caselife;
using namespace tamarek::caselife::testing;

namespace {

const int kDay = day(2026, 3, 2);

struct Step {
    std::int64_t position;
    NewEntry entry;
    int day;
};

struct Road {
    const char* what;
    std::vector<Step> steps;
    // Case 0 after the steps.
    CaseState state;
    std::uint8_t settlement;
    std::uint32_t entries;
    std::int32_t answered, repaired, closed;
    std::uint64_t voided, badCorrections;
    std::uint64_t brokenSteps = 0;
};

// The steps put down as they stand, as an older program wrote them, past
// the rules today's writer holds them to.
void putDown(const CaseFolder& folder, const std::vector<Step>& steps) {
    const std::vector<TCaseRecord> cases = records(someCases(3));
    const auto header = io::encodeHeader(digestOf(cases[0].view()), 0, 0);
    QByteArray journal(reinterpret_cast<const char*>(header.data()), static_cast<qsizetype>(header.size()));
    std::uint32_t sequence = 0;
    for (const Step& s : steps)
        journal += encodeEntry(sequence++, s.position, digestOf(cases[static_cast<std::size_t>(s.position)].view()),
                               stampOn(s.day), s.entry);
    const auto end = io::encodeEnd(journal.size());
    std::memcpy(journal.data() + format::kEndOffset, end.data(), end.size());
    folder.setJournalBytes(journal);
}

const NewEntry kSent = NewEntry::sentToService(QStringLiteral("Szerviz Kft."), QStringLiteral("R-7"));
const NewEntry kBack = NewEntry::backFromService();
const NewEntry kTold = NewEntry::customerTold(ToldBy::Phone, QStringLiteral("Elkészült"));
const NewEntry kNote = NewEntry::note(QStringLiteral("Sürgeti"));

}  // namespace

TEST(CaseLife, EntriesFoldIntoTheCaseStateSettlementAndDays) {
    const auto replaced = static_cast<std::uint8_t>(Settlement::Replaced);
    const std::vector<Road> roads = {
        {"no entry", {}, CaseState::Open, 0, 0, kNoDay, kNoDay, kNoDay, 0, 0},
        {"a note changes nothing", {{0, kNote, kDay}}, CaseState::Open, 0, 1, kNoDay, kNoDay, kNoDay, 0, 0},
        {"sent", {{0, kSent, kDay}}, CaseState::AtService, 0, 1, kNoDay, kNoDay, kNoDay, 0, 0},
        {"sent and back",
         {{0, kSent, kDay}, {0, kBack, kDay + 6}},
         CaseState::ReadyToCollect,
         0,
         2,
         kNoDay,
         kDay + 6,
         kNoDay,
         0,
         0},
        {"the whole road",
         {{0, kSent, kDay},
          {0, kBack, kDay + 6},
          {0, kTold, kDay + 7},
          {0, NewEntry::closed(Settlement::Replaced), kDay + 9}},
         CaseState::Closed,
         replaced,
         4,
         kDay + 7,
         kDay + 6,
         kDay + 9,
         0,
         0},
        {"closing answers and ends the repair",
         {{0, NewEntry::closed(Settlement::Replaced), kDay + 2}},
         CaseState::Closed,
         replaced,
         1,
         kDay + 2,
         kDay + 2,
         kDay + 2,
         0,
         0},
        {"the first telling counts",
         {{0, kTold, kDay + 3}, {0, kTold, kDay + 5}},
         CaseState::Open,
         0,
         2,
         kDay + 3,
         kNoDay,
         kNoDay,
         0,
         0},
        {"other cases' entries are theirs",
         {{1, kSent, kDay}, {2, kTold, kDay}},
         CaseState::Open,
         0,
         0,
         kNoDay,
         kNoDay,
         kNoDay,
         0,
         0},
        {"a correction voids the sending",
         {{0, kSent, kDay}, {0, NewEntry::correction(0, QStringLiteral("téves")), kDay}},
         CaseState::Open,
         0,
         2,
         kNoDay,
         kNoDay,
         kNoDay,
         1,
         0},
        {"a voided close reopens the case",
         {{0, kSent, kDay},
          {0, NewEntry::closed(Settlement::Replaced), kDay + 4},
          {0, NewEntry::correction(1, QStringLiteral("nem vitte el")), kDay + 4}},
         CaseState::AtService,
         0,
         3,
         kNoDay,
         kNoDay,
         kNoDay,
         1,
         0},
        {"a correction of a correction voids nothing",
         {{0, kSent, kDay},
          {0, NewEntry::correction(0, QStringLiteral("téves")), kDay},
          {0, NewEntry::correction(1, QStringLiteral("mégsem")), kDay}},
         CaseState::Open,
         0,
         3,
         kNoDay,
         kNoDay,
         kNoDay,
         1,
         1},
        {"a correction about another case voids nothing",
         {{0, kSent, kDay}, {1, NewEntry::correction(0, QStringLiteral("téves")), kDay}},
         CaseState::AtService,
         0,
         1,
         kNoDay,
         kNoDay,
         kNoDay,
         0,
         1},
        // Steps out of turn, which older programs wrote: not applied.
        {"a second close is not applied",
         {{0, NewEntry::closed(Settlement::Replaced), kDay + 2},
          {0, NewEntry::closed(Settlement::Rejected, QStringLiteral("mégsem")), kDay + 3}},
         CaseState::Closed,
         replaced,
         2,
         kDay + 2,
         kDay + 2,
         kDay + 2,
         0,
         0,
         1},
        {"back from a service it was never sent to",
         {{0, kBack, kDay + 1}},
         CaseState::Open,
         0,
         1,
         kNoDay,
         kNoDay,
         kNoDay,
         0,
         0,
         1},
        {"a second correction of the same entry voids nothing",
         {{0, kSent, kDay},
          {0, NewEntry::correction(0, QStringLiteral("téves")), kDay},
          {0, NewEntry::correction(0, QStringLiteral("megint")), kDay},
          {0, kSent, kDay + 1}},
         CaseState::AtService,
         0,
         4,
         kNoDay,
         kNoDay,
         kNoDay,
         1,
         1},
        {"a step after a voided close is applied again",
         {{0, NewEntry::closed(Settlement::Replaced), kDay},
          {0, NewEntry::correction(0, QStringLiteral("téves")), kDay},
          {0, kSent, kDay + 1}},
         CaseState::AtService,
         0,
         3,
         kNoDay,
         kNoDay,
         kNoDay,
         1,
         0},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        const CaseFolder folder;
        putDown(folder, road.steps);
        const CaseLives lives = CaseLives::read(folder.caseFile());
        ASSERT_EQ(lives.size(), 3u);
        const CaseLife& life = lives[0];
        EXPECT_EQ(life.state, road.state);
        EXPECT_EQ(life.settlement, road.settlement);
        EXPECT_EQ(life.entries, road.entries);
        EXPECT_EQ(life.answeredDay, road.answered);
        EXPECT_EQ(life.repairedDay, road.repaired);
        EXPECT_EQ(life.closedDay, road.closed);
        EXPECT_EQ(lives.voided(), road.voided);
        EXPECT_EQ(lives.badCorrections(), road.badCorrections);
        EXPECT_EQ(lives.brokenSteps(), road.brokenSteps);
        EXPECT_EQ(lives.journal().entries, road.steps.size());
    }
}

TEST(CaseLife, AnEntryWhoseDigestIsAnotherCasesIsListedAndNeverApplied) {
    const CaseFolder folder(someCases(2));
    appendEntry(folder.caseFile(), 1, kSent, stampOn(kDay));
    appendEntry(folder.caseFile(), 1, kTold, stampOn(kDay + 1));
    // Case 1 replaced by other bytes (the first case is the same, so the
    // journal is still this file's).
    std::vector<CaseFields> replaced = someCases(2);
    replaced[1].telsz = QStringLiteral("0670999999");
    folder.writeCases(replaced);

    const CaseLives lives = CaseLives::read(folder.caseFile());
    EXPECT_EQ(lives[1].state, CaseState::Open);
    EXPECT_EQ(lives[1].entries, 0u);
    EXPECT_EQ(lives[1].answeredDay, kNoDay);
    EXPECT_EQ(lives[1].otherCase, 2);
    EXPECT_EQ(lives.otherCase(), 2u);
    ASSERT_EQ(lives.listed().size(), 2u);
    EXPECT_EQ(lives.listed()[1].kind, LifeProblem::Kind::OtherCase);
    EXPECT_EQ(lives.listed()[1].sequence, 1u);
    EXPECT_EQ(lives.listed()[1].position, 1);
}

TEST(CaseLife, ACorrectionIsFoldedAgainForItsCaseAloneFromItsFirstEntry) {
    const CaseFolder folder;
    appendEntry(folder.caseFile(), 1, kSent, stampOn(kDay));
    appendEntry(folder.caseFile(), 0, kTold, stampOn(kDay + 1));
    appendEntry(folder.caseFile(), 0, kSent, stampOn(kDay + 2));
    appendEntry(folder.caseFile(), 1, kBack, stampOn(kDay + 3));
    appendEntry(folder.caseFile(), 0, NewEntry::correction(2, QStringLiteral("nem küldtük el")), stampOn(kDay + 4));

    const CaseLives lives = CaseLives::read(folder.caseFile());
    EXPECT_EQ(lives[0].state, CaseState::Open);
    EXPECT_EQ(lives[0].answeredDay, kDay + 1) << "the entry before the voided one was lost";
    EXPECT_EQ(lives[0].entries, 3u);
    EXPECT_EQ(lives[1].state, CaseState::ReadyToCollect);
    EXPECT_EQ(lives[1].repairedDay, kDay + 3);
    EXPECT_EQ(lives[1].entries, 2u);
    EXPECT_EQ(lives.voided(), 1u);
}

// The same rules hold the writer: a step out of turn, or a correction that
// would void nothing, is refused with its problem and writes nothing; the
// board and the command line word the problem.
TEST(CaseLife, TheWriterRefusesWhatTheFoldWouldNotApply) {
    const CaseFolder folder;
    const auto problemOf = [&](std::int64_t position, const NewEntry& e) -> std::optional<EntryProblem> {
        try {
            appendEntry(folder.caseFile(), position, e, stampOn(kDay));
        } catch (const EntryRefused& refused) {
            return refused.problem();
        }
        return std::nullopt;
    };
    EXPECT_EQ(problemOf(0, kBack), EntryProblem::NotAtService);
    EXPECT_TRUE(folder.journalBytes().isEmpty()) << "a refused entry made the journal";
    EXPECT_EQ(problemOf(0, kSent), std::nullopt);  // 0
    EXPECT_EQ(problemOf(0, kSent), EntryProblem::AlreadyAtService);
    EXPECT_EQ(problemOf(1, NewEntry::closed(Settlement::Replaced)), std::nullopt);  // 1
    EXPECT_EQ(problemOf(1, NewEntry::closed(Settlement::Rejected, QStringLiteral("x"))), EntryProblem::CaseClosed);
    EXPECT_EQ(problemOf(1, kTold), EntryProblem::CaseClosed);
    EXPECT_EQ(problemOf(1, kNote), std::nullopt);  // 2
    EXPECT_EQ(problemOf(1, NewEntry::correction(0, QStringLiteral("x"))), EntryProblem::VoidsNoEntry);
    EXPECT_EQ(problemOf(1, NewEntry::correction(7, QStringLiteral("x"))), EntryProblem::VoidsNoEntry);
    EXPECT_EQ(problemOf(1, NewEntry::correction(1, QStringLiteral("x"))), std::nullopt);  // 3
    EXPECT_EQ(problemOf(1, NewEntry::correction(1, QStringLiteral("x"))), EntryProblem::VoidsVoided);
    EXPECT_EQ(problemOf(1, NewEntry::correction(3, QStringLiteral("x"))), EntryProblem::VoidsCorrection);
    // The close voided, the case takes a close again.
    EXPECT_EQ(problemOf(1, NewEntry::closed(Settlement::Rejected, QStringLiteral("x"))), std::nullopt);  // 4

    const CaseLives lives = CaseLives::read(folder.caseFile());
    EXPECT_EQ(lives.journal().entries, 5u);
    EXPECT_EQ(lives.notApplied(), 0u);
    EXPECT_EQ(lives[1].closedAs(), Settlement::Rejected);
}
