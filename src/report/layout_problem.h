// What is wrong in a report project file, and where, for the shop that edits
// "Project1.rav" by hand. The desk's error box still says only "Invalid
// Project Format"; `tamarek-cases layout-check` prints these.
#pragma once

#include "store/errors.h"

#include <QString>

#include <utility>
#include <vector>

namespace tamarek::report {

inline const QString kInvalidProjectText = QStringLiteral("Invalid Project Format");

struct LayoutProblem {
    // The value at fault, as in `reports[0].items[3].font.size` (see
    // json_positions.h); empty for the file as a whole.
    QString path;
    // From 1; 0 when there is no place in the text to point at (a file too
    // large to read). For a key that is missing, the place of the object
    // that lacks it.
    int line = 0;
    int column = 0;
    // What was expected and what was found:
    // `expected a number above 0 and up to 500, found "12pt"`.
    QString message;
};

// `<file>:<line>:<column>: <path>: <message>`, leaving out what is not known.
QString describeProblem(const QString& file, const LayoutProblem& problem);

// Thrown for a file that is not a well-formed project: its text is the one
// the desk shows, its problems every fault found, in the file's order.
class ProjectFormatError : public Error {
public:
    explicit ProjectFormatError(std::vector<LayoutProblem> problems)
        : Error(kInvalidProjectText), problems_(std::move(problems)) {}
    const std::vector<LayoutProblem>& problems() const { return problems_; }

private:
    std::vector<LayoutProblem> problems_;
};

}  // namespace tamarek::report
