// How the desk recognises the case a clerk looks for. Both searches test every
// record of the case file; these are the tests, shared by the desk and by the
// command-line companion so both answer alike.
#pragma once

#include "store/case_record.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace tamarek {

// By serial number: the record's serial written in decimal (a "-" before a
// negative number, no leading zeros) equals the search text exactly, so
// "07" or " 7" find nothing.
class SerialQuery {
public:
    explicit SerialQuery(const QString& text);
    bool matches(const RecordView& record) const { return serial_ && record.sorszam() == *serial_; }
    const std::optional<std::int32_t>& serial() const { return serial_; }

private:
    std::optional<std::int32_t> serial_;  // nothing: no serial can be written as the text
};

// By part of the name: the search text occurs anywhere in the stored name,
// with only the letters a to z folded to capitals on both sides (an accented
// letter matches only itself). An empty text matches nothing.
class NameQuery {
public:
    explicit NameQuery(const QString& text);
    bool matches(const RecordView& record) const;

private:
    QByteArray needle_;  // Windows-1250, a-z folded; empty: matches nothing
};

}  // namespace tamarek
