#include "cli/layout_check_command.h"

#include "cli/cases_command.h"
#include "report/report_project.h"
#include "store/translation.h"

#include <QFile>

namespace tamarek::cli {
namespace {

// Prints the problems of one layout file, or that it has none; true when it has none.
bool checkLayout(const QString& file, std::ostream& out) {
    try {
        report::loadProject(file);
    } catch (const report::ProjectFormatError& e) {
        for (const report::LayoutProblem& p : e.problems()) writeLine(out, report::describeProblem(file, p));
        return false;
    } catch (const Error& e) {
        // The desk's own text for a file that is missing or cannot be opened,
        // its full path on the same line.
        QString text = e.text();
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        throw CommandFailure{messageBytes(text), kExitFailure};
    }
    writeLine(out, translate("tamarek-cases", "%1: no problems").arg(file));
    return true;
}

}  // namespace

int runLayoutCheck(const Arguments& args, std::ostream& out, std::ostream&) {
    // The name as given, both to open and to show in front of each problem.
    if (!args.positionals().empty())
        return checkLayout(wordText(args.positionals().front()), out) ? kExitOk : kExitFindings;
    // In the working folder: the receipt's layout, and the case board's
    // settlement record where the folder has one.
    bool clean = checkLayout(report::kProjectFileName, out);
    if (QFile::exists(report::kSettlementFileName)) clean = checkLayout(report::kSettlementFileName, out) && clean;
    return clean ? kExitOk : kExitFindings;
}

}  // namespace tamarek::cli
