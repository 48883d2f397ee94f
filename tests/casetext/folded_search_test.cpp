#include "casetext/folded_search.h"
#include "store/case_record.h"

#include <gtest/gtest.h>

using namespace tamarek;

namespace {

TCaseRecord aCase() {
    TCaseRecord r;
    r.setSorszam(1042);
    r.setText(field::name, QStringLiteral("Szűcs Ödön Éva"));
    r.setText(field::cim, QStringLiteral("Budapest, Árvai út 7."));
    r.setText(field::telsz, QStringLiteral("06-30/1234567"));
    r.setText(field::megn, QStringLiteral("Bosch kávéfőző"));
    r.setText(field::sku, QStringLiteral("tas-4500"));
    r.setText(field::hiba, QStringLiteral("Szivárog a víz"));
    return r;
}

}  // namespace

TEST(FoldedQuery, FindsWhatAHungarianTypesInEverySearchedField) {
    struct Row {
        const char* typed;
        bool found;
    };
    const Row rows[] = {
        {"éva", true},       {"ÉVA", true},         {"eva", true},     {"ödön", true},        {"ODON", true},
        {"szucs", true},     {"SZŰCS", true},       {"szÜcs", true},   {"arvai", true},       {"budapest", true},
        {"Bosch", true},     {"kavefozo", true},    {"TAS-45", true},  {"  éva  ", true},     {"1042", true},
        {"104", false},      {"30 123 4567", true}, {"1234567", true}, {"(06) 30 123", true}, {"0620123", false},
        {"szivarog", false},                                      // the fault is not searched
        {"szücsi", false},   {"Kovács", false},     {"ô", true},  // an accent the code page lacks folds all the same
    };
    const TCaseRecord r = aCase();
    for (const Row& row : rows) {
        const FoldedQuery q(QString::fromUtf8(row.typed));
        EXPECT_FALSE(q.empty()) << row.typed;
        EXPECT_EQ(q.matches(r.view()), row.found) << row.typed;
    }
}

TEST(FoldedQuery, ABlankTextIsEveryCase) {
    const TCaseRecord r = aCase();
    for (const char* typed : {"", "   ", "\t"}) {
        const FoldedQuery q(QString::fromUtf8(typed));
        EXPECT_TRUE(q.empty());
        EXPECT_TRUE(q.matches(r.view()));
    }
}

TEST(FoldedQuery, EveryAccentedLetterOfTheCodePageFoldsToItsPlainCapital) {
    const QString accented = QStringLiteral("áéíóöőúüűÁÉÍÓÖŐÚÜŰ");
    const QByteArray folded = foldedText(accented);
    EXPECT_EQ(folded, QByteArray("AEIOOOUUUAEIOOOUUU"));
    EXPECT_EQ(foldedText(QStringLiteral("abc xyz 09")), QByteArray("ABC XYZ 09"));
}
