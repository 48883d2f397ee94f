#include "cli/layout_check_command.h"

#include "cli/cases_command.h"
#include "report/report_project.h"
#include "store/translation.h"

#include <QFile>

namespace tamarek::cli {

int runLayoutCheck(const Arguments& args, std::ostream& out, std::ostream&) {
    // The name as given, both to open and to show in front of each problem.
    const QString file = args.positionals().empty() ? report::kProjectFileName : wordText(args.positionals().front());
    try {
        report::loadProject(file);
    } catch (const report::ProjectFormatError& e) {
        for (const report::LayoutProblem& p : e.problems()) writeLine(out, report::describeProblem(file, p));
        return kExitFindings;
    } catch (const Error& e) {
        // The desk's own text for a file that is missing or cannot be opened,
        // its full path on the same line.
        QString text = e.text();
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        throw CommandFailure{messageBytes(text), kExitFailure};
    }
    writeLine(out, translate("tamarek-cases", "%1: no problems").arg(file));
    return kExitOk;
}

}  // namespace tamarek::cli
