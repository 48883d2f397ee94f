// The text conversions of the entry form: the serial number and the drop-off
// date. They accept exactly what the desk has always accepted (see the
// comments at each function) and fail with the texts the clerk knows.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace tamarek {

// Leading spaces, an optional sign, then decimal digits, or "$", "x" or "0x"
// and up to 8 significant hexadecimal digits read as a 32-bit two's-complement
// pattern ("$FFFFFFFF" is -1). Nothing may follow. Anything else, and decimal
// values outside the 32-bit range, throw ConvertError
// "'<text>' is not a valid integer value".
std::int32_t strToInt(const QString& text);

enum class DateOrder { MDY, DMY, YMD };

// The user's short date format: a pattern of d/dd, M/MM, yy/yyyy and literal
// characters (e.g. "yyyy. MM. dd.") and the one date separator it uses.
struct ShortDateFormat {
    QString pattern;
    QChar separator;

    // The order of the fields: whichever of M, D and Y comes first in the
    // pattern decides; month-day-year when none does.
    DateOrder order() const;
    static ShortDateFormat iso() { return {QStringLiteral("yyyy-MM-dd"), QLatin1Char('-')}; }
    bool operator==(const ShortDateFormat&) const = default;
};

// Dates are whole days since 30 December 1899 (day 0), held in a double.
// Day number of a calendar date, or nothing when the date does not exist.
std::optional<int> dayNumber(int year, int month, int day);
struct CivilDate {
    int year;
    int month;
    int day;
};
// The day a stored date falls on, as a whole day number: the one reading of
// a stored value that the listings and the filters share, so that a case is
// found on the day it is shown with. The fraction (time of day) is dropped
// towards day 0, as the desk has always read it: -0.5 is noon of day 0, 30
// December 1899. Nothing for values outside years 1 to 9999 or that are not
// finite.
std::optional<int> storedDay(double days);
// The calendar date of storedDay(days); nothing where that is nothing.
std::optional<CivilDate> civilDate(double days);

// Writes the date part of `days` in the format. Throws ConvertError for a
// value that is no date between years 1 and 9999.
QString formatDate(double days, const ShortDateFormat& format);
// "yyyy-mm-dd", or an empty text for a value that is no date.
QString isoDate(double days);

// Reads a date typed in the format's field order: two or three numbers of at
// most 4 digits separated by the date separator, blanks before each number
// and separator, one trailing separator and trailing blanks allowed. With two
// numbers the year is `currentYear`; a year of 1 or 2 digits falls in the
// window from 50 years before `currentYear` to 49 after it. Throws
// ConvertError "'<text>' is not a valid date".
double parseDate(const QString& text, const ShortDateFormat& format, int currentYear);

}  // namespace tamarek
