// make_journal CASE_FILE ENTRIES: writes the journal beside CASE_FILE with
// ENTRIES entries, two for each case from the first on, for measuring
// status, check and adding an entry to a big journal. The entries are put
// down as the writer frames them, but in one stream, not one flushed append
// each (two million appends would take hours of flushing).
//
// The case's second entry comes a thousand cases after its first, as a
// shop's journal mixes its cases' steps: one case in fifty goes to a service
// and waits there (a note follows), the others are told and then closed as
// their claim asked (their state: closed); one case in 100 000 has its first
// entry voided by a correction, so a read folds those cases again.
#include "caselife/case_digest.h"
#include "caselife/journal.h"
#include "caselife/journal_entry.h"
#include "caselife/journal_io.h"
#include "store/case_file.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <vector>

namespace {

using namespace tamarek;
using namespace tamarek::caselife;

constexpr std::int64_t kLag = 1000;
constexpr std::int64_t kUnixDayZero = 25569, kMillisPerDay = 86'400'000;

struct Case {
    CaseDigest digest;
    std::int32_t day;
    std::size_t claim;  // an index of kClaimTexts
};

EntryStamp stampOn(std::int32_t day) {
    return {(day - kUnixDayZero) * kMillisPerDay + 10 * 3'600'000, 60, QStringLiteral("Kiss Anna")};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_journal CASE_FILE ENTRIES\n");
        return 2;
    }
    try {
        const std::filesystem::path caseFile(argv[1]);
        const std::int64_t entries = std::atoll(argv[2]);
        std::vector<Case> cases;
        {
            CaseFile file;
            file.bind(caseFile);
            file.openForReading();
            TCaseRecord buffer;
            file.scan(buffer, [&](const RecordView& r) {
                cases.push_back({digestOf(r), static_cast<std::int32_t>(r.datum()), storedClaim(r).value_or(0)});
            });
        }
        const std::int64_t used = std::min<std::int64_t>(static_cast<std::int64_t>(cases.size()), entries / 2);
        if (used == 0) throw std::runtime_error("no case to write entries about");

        std::ofstream out(journalPathFor(caseFile), std::ios::binary | std::ios::trunc);
        out.write(std::string(format::kHeaderSize, '\0').data(), format::kHeaderSize);
        std::uint32_t sequence = 0;
        std::int64_t end = format::kHeaderSize;
        std::vector<std::uint32_t> firstOf(static_cast<std::size_t>(used));
        const auto put = [&](std::int64_t i, const NewEntry& e, std::int32_t day) {
            const auto& c = cases[static_cast<std::size_t>(i)];
            const QByteArray frame = encodeEntry(sequence++, i, c.digest, stampOn(day), e);
            out.write(frame.constData(), frame.size());
            end += frame.size();
        };
        constexpr Settlement kClaimed[] = {Settlement::Replaced, Settlement::Refunded, Settlement::Repaired};
        for (std::int64_t step = 0; step < used + kLag; ++step) {
            if (step < used) {
                const auto i = static_cast<std::size_t>(step);
                firstOf[i] = sequence;
                put(step,
                    step % 50 == 0
                        ? NewEntry::sentToService(QStringLiteral("Szerviz Kft."), QStringLiteral("SZ-%1").arg(step))
                        : NewEntry::customerTold(ToldBy::Phone, QStringLiteral("Kész, átvehető")),
                    cases[i].day + 1);
            }
            const std::int64_t second = step - kLag;
            if (second < 0) continue;
            const auto i = static_cast<std::size_t>(second);
            if (second % 100000 == 1)
                put(second, NewEntry::correction(firstOf[i], QStringLiteral("Rossz ügyhöz írva")), cases[i].day + 2);
            else if (second % 50 == 0)
                put(second, NewEntry::note(QStringLiteral("Várjuk az alkatrészt")), cases[i].day + 3);
            else
                put(second, NewEntry::closed(kClaimed[cases[i].claim]), cases[i].day + 4);
        }
        const auto header = io::encodeHeader(cases[0].digest, stampOn(cases[0].day).utcMillis, end);
        out.seekp(0);
        out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
        out.close();
        if (!out) throw std::runtime_error("the journal could not be written");
        std::printf("%u entries, %lld bytes\n", sequence, static_cast<long long>(end));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_journal: %s\n", e.what());
        return 1;
    }
    return 0;
}
