#include "casetext/folded_search.h"
#include "store/case_record.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <random>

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

// The scan finds exactly what folding every byte and comparing would: at the start and the very end of each
// field, across accented letters, with longer texts left behind the
// field's length (they are no longer the field's), for needles of one
// letter and longer.
TEST(FoldedQuery, FindsExactlyWhatFoldingEachLetterFinds) {
    const QString letters = QStringLiteral("aábcdeéfghiíjklmnoóöőpqrstuúüűvwxyzAÁBCDEÉIÍOÓÖŐUÚÜŰXYZ 0-./ščřžŁłßäÄ");
    std::mt19937 random(7);
    const auto some = [&](int length) {
        QString s;
        for (int i = 0; i < length; ++i)
            s += letters[static_cast<qsizetype>(random() % static_cast<unsigned>(letters.size()))];
        return s;
    };
    const CaseField fields[] = {field::name, field::cim, field::megn, field::sku};
    int found = 0, checked = 0;
    for (int round = 0; round < 400; ++round) {
        TCaseRecord r;
        r.setSorszam(999'999'999);
        QStringList texts;
        for (const CaseField& f : fields) {
            const int capacity = static_cast<int>(f.size) - 1;
            r.setText(f, some(capacity));
            // A shorter text over a longer one: what follows its length stays.
            const int length = static_cast<int>(random() % static_cast<unsigned>(capacity + 1));
            r.bytes()[f.offset] = static_cast<std::uint8_t>(length);
            texts << r.view().text(f);
        }
        const QByteArray folded = foldedText(texts.join(QChar(u'\n')));
        QStringList needles;
        for (const QString& t : texts) {
            if (t.isEmpty()) continue;
            const qsizetype n = 1 + static_cast<qsizetype>(random() % std::min<qsizetype>(t.size(), 6));
            needles << t.right(n) << t.left(n) << t.mid(static_cast<qsizetype>(random() % t.size()), n);
        }
        needles << some(1) << some(2) << some(3);
        for (const QString& needle : needles) {
            if (needle.trimmed().isEmpty() || needle.trimmed() != needle) continue;
            const bool expected = folded.contains(foldedText(needle));
            const FoldedQuery q(needle);
            EXPECT_EQ(q.matches(r.view()), expected) << needle.toStdString();
            // What a shorter text kept of the case answers alike.
            for (const QString& shorter : {needle.left(1), needle.chopped(1)}) {
                const FoldedQuery wider(shorter);
                if (!q.narrows(wider) || !wider.matches(r.view())) continue;
                std::vector<std::uint8_t> kept;
                wider.appendFound(r.view(), kept);
                EXPECT_EQ(q.matchesFolded(kept.data()), expected) << needle.toStdString();
            }
            found += expected ? 1 : 0;
            ++checked;
        }
    }
    // Both answers came up often.
    EXPECT_GT(found, checked / 4);
    EXPECT_LT(found, checked);
}

// What a search keeps of a case it found answers for a longer text as the
// record does, the phone's digits included; the serial is left to the
// caller.
TEST(FoldedQuery, WhatASearchKeepsAnswersAsTheRecord) {
    const TCaseRecord r = aCase();
    const std::pair<const char*, const char*> rows[] = {
        {"ev", "éva"},       {"ar", "ARVAI"},         {"tas", "tas-45"},
        {"kav", "kavefozo"}, {"30 1", "30 123 4567"}, {"(06) 3", "(06) 30 123"},
        {"06 3", "06 31"},   {"o", "Kovács"},         {"s", "szivarog"},
        {"s", "szucs"},      {"bu", "budapest"},      {"u", "ut 7"},
    };
    for (const auto& [shorter, longer] : rows) {
        const FoldedQuery wider(QString::fromUtf8(shorter));
        const FoldedQuery q(QString::fromUtf8(longer));
        ASSERT_TRUE(wider.matches(r.view())) << shorter;
        ASSERT_TRUE(q.narrows(wider)) << longer;
        std::vector<std::uint8_t> kept;
        wider.appendFound(r.view(), kept);
        EXPECT_EQ(q.matchesFolded(kept.data()), q.matches(r.view())) << longer;
    }
    const FoldedQuery serial(QStringLiteral("1042"));
    std::vector<std::uint8_t> kept;
    serial.appendFound(r.view(), kept);
    EXPECT_FALSE(FoldedQuery(QStringLiteral("10421")).matchesFolded(kept.data()));
    EXPECT_EQ(serial.serial(), 1042);
}

// A longer text looks only among what the shorter one found, unless it can
// find a case the shorter one could not: by the phone once it has three
// digits, by text where the shorter one was no text at all.
TEST(FoldedQuery, NarrowsOnlyWhatItCannotWiden) {
    struct Row {
        const char* before;
        const char* after;
        bool narrows;
    };
    const Row rows[] = {
        {"kov", "kovács", true},   {"KOV", "kovacs", true},   {"ács", "Kovács", true}, {"kovács", "kov", false},
        {"kov", "kav", false},     {"12", "123", false},      {"123", "1234", true},   {"06 3", "06 30", true},
        {"+36", "+36 3", false},   {"06 30", "06 301", true}, {"", "a", false},        {"a", "", false},
        {"30 12", "30 123", true}, {"1234", "x1234", true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FoldedQuery(QString::fromUtf8(row.after)).narrows(FoldedQuery(QString::fromUtf8(row.before))),
                  row.narrows)
            << row.before << " -> " << row.after;
}
