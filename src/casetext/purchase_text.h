// The purchase date (`vasarlasido`) and the price (`ar`) as clerks type them:
// both fields are free text, stored as typed. The warranty's deadlines need
// them as a day and a sum, so these read the common Hungarian ways of writing
// them and nothing else. A text they do not recognise is unknown, never a
// guess: a deadline from a misread date would be worse than none.
//
// Both work on the stored Windows-1250 bytes (RecordView::rawText), so that a
// pass over a million cases makes no string of each; the QString forms are
// for text typed elsewhere.
#pragma once

#include "store/case_record.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

namespace tamarek {

// A date written year first, as Hungarians write it: "2026.11.02",
// "2026.11.02.", "2026. 11. 02.", "2026-11-02", "2026/11/02", or with the
// month in words, "2026. november 2." or "2026. nov. 2." (any case, the
// common abbreviations). A time of day may follow ("2026.11.02 14:30").
// The year has four digits and the separators agree. Anything else (a
// two-digit year, day first, no day, a date that does not exist) is unknown.
// The day number counts from 30 December 1899, as the drop-off date does.
std::optional<int> readPurchaseDay(std::span<const std::uint8_t> stored);
std::optional<int> readPurchaseDay(const QString& text);

// A price in whole forints: "24990", "24 990", "24.990", with "Ft", "Ft.",
// "HUF" or "forint" before or after, and ",-", ".-" or ",00" for no fillér:
// "24 990 Ft", "24.990,-", "HUF 24990". Digits are grouped by three with one
// kind of separator (a space, a no-break space or a dot). Anything else (a
// fraction of a forint, "24,990", a negative sum, two numbers) is unknown.
std::optional<std::int64_t> readPrice(std::span<const std::uint8_t> stored);
std::optional<std::int64_t> readPrice(const QString& text);

// The same, of a case's `vasarlasido` and `ar`. The desk keeps the first 15
// characters of what was typed, so a text that fills its field and ends in
// a digit may have lost the rest of its last number ("2025. március 15."
// is stored as "2025. március 1"): it is unknown.
std::optional<int> readPurchaseDay(const RecordView& record);
std::optional<std::int64_t> readPrice(const RecordView& record);

}  // namespace tamarek
