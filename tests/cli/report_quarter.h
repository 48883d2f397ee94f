// The cases of a quarter and of the day after, for the report's tests.
#pragma once

#include "case_fixture.h"

#include "casetext/convert.h"
#include "store/case_record.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include <vector>

namespace tamarek::testing {

inline TCaseRecord shopCase(std::int32_t serial, const char* phone, const char* sku, const char* claim, int month,
                            int day) {
    TCaseRecord r = makeCase(serial, QStringLiteral("Ügyfél %1").arg(serial), *dayNumber(2025, month, day));
    r.setText(field::telsz, QString::fromUtf8(phone));
    r.setText(field::sku, QString::fromUtf8(sku));
    r.setText(field::fogyigeny, QString::fromUtf8(claim));
    return r;
}

// January to March; the customer 06301111111 has a case in each month, the
// customer 06202222222 one in January and one in March.
inline std::vector<TCaseRecord> quarter() {
    return {
        shopCase(1, "06301111111", "VAS-20", "Csere", 1, 15),
        shopCase(2, "06 20 2222222", "KAV-7", "Visszavétel", 1, 31),
        shopCase(3, "0630-1111111", "VAS-20", "Szervizbe átvétel", 2, 1),
        shopCase(4, "06703333333", "KAV-7", "Csere", 2, 14),
        shopCase(5, "06 30 1111111", "VAS-20", "Csere", 3, 31),
        shopCase(6, "06202222222", "PSZ-1", "Csere", 3, 31),
        shopCase(7, "06704444444", "PSZ-1", "Visszavétel", 4, 1),
    };
}

inline void writeQuarter(const QTemporaryDir& dir, const QString& name = QStringLiteral("cases.gar")) {
    ASSERT_TRUE(writeCaseFile(dir.filePath(name), quarter()));
}

}  // namespace tamarek::testing
