// Hungarian working days: Monday to Friday, less the public holidays (fixed
// dates and those that follow Easter) and the rest days each year's decree
// moves next to a holiday, plus the Saturdays it makes working days. The
// holidays and the moved days come from share/working-days.json, which says
// up to which year the moved days are known; Easter is computed.
//
// Days are counted as the case file counts them: whole days since
// 30 December 1899.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

namespace tamarek::caselife {

// Easter Sunday of a Gregorian year, as a day number.
int easterSunday(int year);

class WorkingCalendar {
public:
    bool isWorkingDay(int day) const;
    // The n-th working day after `day`, which itself does not count (a
    // deadline "within n working days" of it ends there). n >= 1.
    int workingDaysAfter(int day, int n) const;
    // `day` when it is a working day, else the first working day after it:
    // where a deadline that would end on a rest day ends.
    int workingDayFrom(int day) const;

    // Whether the moved days of `day`'s year are known. Outside those years
    // the holidays still count, but a moved day cannot.
    bool knows(int day) const;
    int knownFrom() const { return knownFrom_; }
    int knownThrough() const { return knownThrough_; }

    // Throws RulesError naming `name` and the place.
    static WorkingCalendar parse(const QByteArray& json, const QString& name);
    static WorkingCalendar load(const std::filesystem::path& file);

private:
    bool computeWorkingDay(int day) const;
    void fillTable();

    struct EasterHoliday {
        int offset;    // days from Easter Sunday
        int fromYear;  // the first year it is a holiday
    };
    std::vector<std::pair<int, int>> holidays_;  // month and day
    std::vector<EasterHoliday> easter_;
    std::vector<int> restDays_;     // sorted
    std::vector<int> workingDays_;  // sorted
    int knownFrom_ = 0;
    int knownThrough_ = 0;
    int knownFirstDay_ = 0;  // 1 January of knownFrom_
    int knownEndDay_ = 0;    // 1 January after knownThrough_
    // The answer for every day of the years the table spans, worked out once.
    int tableFirst_ = 0;
    std::vector<std::uint8_t> table_;
};

}  // namespace tamarek::caselife
