// What the board's search field finds, as the clerk types: a case whose
// serial is the text, whose name holds it (folded as the desk's name search
// folds, only a to z), whose phone number's digits hold the text's digits,
// or whose SKU holds it (folded the same way).
#pragma once

#include "casetext/case_search.h"
#include "store/case_record.h"

#include <QByteArray>
#include <QString>

namespace tamarek::board {

class BoardSearch {
public:
    explicit BoardSearch(const QString& text);
    // An empty (or blank) text: every case.
    bool empty() const { return empty_; }
    bool matches(const RecordView& record) const;

private:
    bool empty_;
    SerialQuery serial_;
    NameQuery name_;
    QByteArray digits_;  // empty unless the text is a phone number or part of one
    QByteArray sku_;     // Windows-1250, a-z folded
};

}  // namespace tamarek::board
