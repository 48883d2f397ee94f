#include "report/layout_problem.h"

namespace tamarek::report {

QString describeProblem(const QString& file, const LayoutProblem& problem) {
    QString line = file;
    if (problem.line > 0) line += QStringLiteral(":%1:%2").arg(problem.line).arg(problem.column);
    line += QLatin1String(": ");
    if (!problem.path.isEmpty()) line += problem.path + QLatin1String(": ");
    return line + problem.message;
}

}  // namespace tamarek::report
