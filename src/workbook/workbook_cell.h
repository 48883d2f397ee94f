// What every workbook of the program is written with: the cells a command
// gives beside (or instead of) a case's own, and the error a workbook that
// cannot be written throws.
#pragma once

#include "store/errors.h"

#include <QString>

#include <cstdint>

namespace tamarek {

class WorkbookError : public Error {
public:
    using Error::Error;
};

// One cell: empty, a text, a number, or a day.
struct WorkbookCell {
    enum class Kind : std::uint8_t { Empty, Text, Number, Day };
    Kind kind = Kind::Empty;
    QString text;
    double number = 0;  // the number, or the day as the case file counts days (shown yyyy-mm-dd)

    static WorkbookCell ofText(QString t) { return {Kind::Text, std::move(t), 0}; }
    static WorkbookCell ofNumber(double n) { return {Kind::Number, {}, n}; }
    static WorkbookCell ofDay(int day) { return {Kind::Day, {}, static_cast<double>(day)}; }
};

}  // namespace tamarek
