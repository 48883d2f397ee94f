// Reading the shipped data files (the rules and the working days), with
// every error naming the file and the place in it, so that a shop that
// edited one by hand is told what to mend.
#pragma once

#include "caselife/case_rules.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <filesystem>

namespace tamarek::caselife::data {

class Reader {
public:
    explicit Reader(QString file) : file_(std::move(file)) {}

    // The top object of `json`.
    QJsonObject document(const QByteArray& json) const;
    [[noreturn]] void fail(const QString& place, const QString& wanted) const;

    QJsonObject object(const QJsonValue& v, const QString& place) const;
    QJsonArray array(const QJsonValue& v, const QString& place) const;
    QString text(const QJsonValue& v, const QString& place) const;
    // A whole number from `lowest` up.
    std::int64_t whole(const QJsonValue& v, const QString& place, std::int64_t lowest) const;
    // A day written yyyy-mm-dd, as a day number.
    int isoDay(const QJsonValue& v, const QString& place) const;

private:
    QString file_;
};

// The bytes of a data file; RulesError when it cannot be read.
QByteArray fileBytes(const std::filesystem::path& file);

}  // namespace tamarek::caselife::data
