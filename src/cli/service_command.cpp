#include "cli/service_command.h"

#include "cli/case_source.h"
#include "cli/cases_command.h"
#include "cli/sync_command.h"
#include "headoffice/case_sync.h"
#include "headoffice/stop_signal.h"
#include "service/service_password.h"
#include "service/sync_service.h"
#include "store/path_text.h"
#include "store/translation.h"

#include <QDateTime>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace tamarek::cli {
namespace {

constexpr OptionSpec kServiceSyncOptions[] = {kDeskOption, kDbOption, kWatchOption};

std::string required(const Arguments& args, const OptionSpec& option) {
    const auto v = args.value(option.name);
    if (!v)
        throw UsageError{messageBytes(translate("tamarek-cases", "service needs %1 %2")
                                          .arg(QString::fromUtf8(option.name), QString::fromUtf8(option.valueName)))};
    return *v;
}

// The desk names the service, whose name keeps to what service names allow.
std::string serviceDesk(const Arguments& args) {
    const std::string desk = required(args, kDeskOption);
    if (const std::string problem = headoffice::deskIdProblem(desk); !problem.empty()) throw UsageError{problem};
    for (unsigned char c : desk)
        if (!(std::isalnum(c) || c == '-' || c == '_' || c == '.'))
            throw UsageError{messageBytes(translate(
                "tamarek-cases", "a service's desk ID keeps to ASCII letters, digits, \"-\", \"_\" and \".\""))};
    return desk;
}

int install(const Arguments& args, std::ostream& out) {
    const std::string desk = serviceDesk(args);
    const std::string conninfo = required(args, kDbOption);
    // The service starts in the system's folder: the file by its full name.
    const std::filesystem::path file = std::filesystem::absolute(caseSource(args, 1).path);
    const std::filesystem::path passFile = service::localServicePassFile();
    const char* environment = std::getenv("PGPASSWORD");
    const service::ServiceConninfo split = service::serviceConninfo(
        conninfo, environment ? std::optional<std::string>(environment) : std::nullopt, passFile);
    if (split.passLine) service::keepPassword(passFile, *split.passLine);
    service::installSyncService(desk, split.conninfo, file);
    writeLine(out, translate("tamarek-cases", "installed: %1, the sync of %2 for desk %3")
                       .arg(QString::fromStdString(service::serviceDisplayName(desk)), pathText(file),
                            QString::fromStdString(desk)));
    return kExitOk;
}

int remove(const Arguments& args, std::ostream& out) {
    const std::string desk = serviceDesk(args);
    service::removeSyncService(desk);
    writeLine(out,
              translate("tamarek-cases", "removed: %1").arg(QString::fromStdString(service::serviceDisplayName(desk))));
    return kExitOk;
}

// The sync with --watch, as the service manager runs it: its lines go to
// the service's log (a service has no console), its status to the manager.
int run(const Arguments& args) {
    const std::string desk = serviceDesk(args);
    std::vector<std::string> words = {"--desk", desk, "--db", required(args, kDbOption), "--watch"};
    if (args.positionals().size() > 1) words.push_back(args.positionals()[1]);
    const Arguments sync = parseArguments(words, kServiceSyncOptions, 1);
    return service::runAsService(
        desk,
        [&]() -> int {
            const std::filesystem::path logFile = service::serviceLogFile(desk);
            std::error_code ec;
            std::filesystem::create_directories(logFile.parent_path(), ec);
            std::ofstream log(logFile, std::ios::app | std::ios::binary);
            const auto say = [&log](const std::string& line) {
                log << QDateTime::currentDateTime().toString(Qt::ISODate).toStdString() << ' ' << line << std::endl;
            };
            // Each line of the sync as it says it, with the time it said it.
            struct LineBuffer : std::stringbuf {
                LineBuffer() : std::stringbuf(std::ios::out | std::ios::ate) {}  // a part line stays, and grows
                std::function<void(const std::string&)> said;
                int sync() override {
                    std::string text = str();
                    std::size_t end;
                    while ((end = text.find('\n')) != std::string::npos) {
                        said(text.substr(0, end));
                        text.erase(0, end + 1);
                    }
                    str(text);
                    return 0;
                }
            } buffer;
            buffer.said = say;
            std::ostream out(&buffer);
            try {
                return runSync(sync, out, out);
            } catch (const CommandFailure& e) {
                say(e.message);
                return e.exitCode;
            } catch (const UsageError& e) {
                say(e.message);
                return kExitFailure;
            }
        },
        [] { headoffice::StopSignal::requestStop(); });
}

}  // namespace

int runService(const Arguments& args, std::ostream& out, std::ostream&) {
    const std::string what = args.positionals().empty() ? std::string() : args.positionals()[0];
    try {
        if (what == "install") return install(args, out);
        if (what == "remove") {
            if (args.positionals().size() > 1)
                throw UsageError{messageBytes(translate("tamarek-cases", "service remove takes no FILE"))};
            return remove(args, out);
        }
        if (what == "run") return run(args);
    } catch (const service::ServiceError& e) {
        throw CommandFailure{e.what(), kExitFailure};
    }
    throw UsageError{messageBytes(translate("tamarek-cases", "service takes install, remove or run"))};
}

}  // namespace tamarek::cli
