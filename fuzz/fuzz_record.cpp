// One case record from arbitrary bytes: every accessor, the values a clerk
// would see, both search tests and the soundness check must hold up against
// whatever a damaged or foreign file puts in 488 bytes.
//
// Input: 488 bytes of record (shorter inputs are padded with zeros), then the
// search text as UTF-8.
#include "casetext/case_search.h"
#include "cli/record_check.h"
#include "desk/browse.h"
#include "store/errors.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace tamarek;

namespace {

constexpr TextField kTextFields[] = {field::name, field::cim,  field::telsz,       field::ar,       field::sku,
                                     field::megn, field::hiba, field::vasarlasido, field::fogyigeny};

void require(bool ok) {
    if (!ok) std::abort();
}

bool hasReplacement(const QString& s) { return s.contains(QChar(0xFFFD)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t bytes[kRecordSize] = {};
    std::memcpy(bytes, data, std::min(size, kRecordSize));
    const RecordView record(bytes);
    const QString wanted = size > kRecordSize ? QString::fromUtf8(reinterpret_cast<const char*>(data) + kRecordSize,
                                                                  static_cast<qsizetype>(size - kRecordSize))
                                              : QString();

    for (TextField f : kTextFields) {
        const auto raw = record.rawText(f);
        require(raw.size() <= f.capacity());
        require(raw.data() == bytes + f.offset + 1);
        const QString text = record.text(f);
        require(static_cast<std::size_t>(text.size()) == raw.size());
        // A text the code page holds is stored as exactly the bytes read.
        if (!hasReplacement(text)) {
            const QByteArray again = encodeText(text, f.capacity());
            require(again.size() == static_cast<qsizetype>(raw.size()) &&
                    std::memcmp(again.constData(), raw.data(), raw.size()) == 0);
        }
    }

    // What the desk shows. A stored date that is no date may refuse to be
    // written, with the conversion's own failure and nothing else.
    const ShortDateFormat hu{QStringLiteral("yyyy. MM. dd."), QLatin1Char('.')};
    try {
        const CaseValues v = caseValues(record, hu);
        require(v[field::sorszam] == QString::number(record.sorszam()));
        require(v[field::name] == record.text(field::name));
    } catch (const ConvertError&) {
    }

    // The serial search finds exactly the record whose serial is written as the text.
    require(SerialQuery(wanted).matches(record) == (wanted == QString::number(record.sorszam())));
    require(SerialQuery(QString::number(record.sorszam())).matches(record));

    // The name search: the stored name always contains itself.
    const QString name = record.text(field::name);
    (void)NameQuery(wanted).matches(record);
    if (!name.isEmpty() && !hasReplacement(name)) require(NameQuery(name).matches(record));

    const QStringList findings = cli::recordFindings(record);
    for (const QString& line : findings) require(!line.isEmpty());
    return 0;
}
