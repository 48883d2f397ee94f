#include "cli/find_command.h"

#include "casetext/case_search.h"
#include "cli/case_filter.h"
#include "cli/cases_command.h"
#include "cli/list_command.h"
#include "store/translation.h"

namespace tamarek::cli {
namespace {

QString optionWithValue(const OptionSpec& option) {
    return QString::fromUtf8(option.name) + QLatin1Char(' ') + QString::fromUtf8(option.valueName);
}

}  // namespace

int runFind(const Arguments& args, std::ostream& out, std::ostream& err) {
    const std::size_t given = args.count(kSerialOption.name) + args.count(kNameOption.name);
    if (given == 0)
        throw UsageError{messageBytes(translate("tamarek-cases", "find needs %1 or %2")
                                          .arg(optionWithValue(kSerialOption), optionWithValue(kNameOption)))};
    if (given > 1)
        throw UsageError{
            messageBytes(translate("tamarek-cases", "find takes one of %1 and %2, once")
                             .arg(QString::fromUtf8(kSerialOption.name), QString::fromUtf8(kNameOption.name)))};
    const CaseFilter filter = CaseFilter::fromArguments(args);
    if (const auto serial = args.value(kSerialOption.name)) {
        const SerialQuery query(wordText(*serial));
        writeCases(
            args, filter, [&](const RecordView& r) { return query.matches(r); }, out, err);
    } else {
        const NameQuery query(wordText(*args.value(kNameOption.name)));
        writeCases(
            args, filter, [&](const RecordView& r) { return query.matches(r); }, out, err);
    }
    return kExitOk;
}

}  // namespace tamarek::cli
