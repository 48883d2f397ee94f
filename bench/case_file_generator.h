// Case files for measuring: as many records as asked, shaped like a shop's
// (names, addresses and faults of varied lengths, all three claims, one
// drop-off date per record), written straight to the file in large blocks.
#pragma once

#include <cstdint>
#include <filesystem>

namespace tamarek::bench {

// The name that occurs in one record of every 1000 (and nowhere else in the
// file), the one the name scans look for. Plain ASCII, so that grep given
// the same text looks for the same bytes.
inline constexpr const char* kRareName = "Zalai Berta";
inline constexpr const char* kRareNameSearch = "zalai b";

// Writes `records` cases to `path` (truncating it); record i has serial i.
void writeCaseFile(const std::filesystem::path& path, std::int64_t records);

// A shop's file, for the manager's report: a catalogue of 60 products of
// which a few come back far more often than the rest, each with its own mix
// of claims; one case in four from a customer who came before (the phone
// written "0630...", "06 30 ..." or "+36 30..."); drop-off dates spread over `days` days
// from 1 January 2025, busier towards the end. The same `records` and `days`
// always give the same file; record i has serial i + 1.
void writeShopCaseFile(const std::filesystem::path& path, std::int64_t records, int days);

}  // namespace tamarek::bench
