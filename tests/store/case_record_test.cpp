#include "store/case_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

using namespace tamarek;

namespace {

std::string bytesAt(const TCaseRecord& r, std::size_t offset, std::size_t n) {
    return std::string(reinterpret_cast<const char*>(r.bytes().data() + offset), n);
}

}  // namespace

// The field table is what the receipt's parameters, the listing's columns
// and the file check are named after: it must be the documented record.
TEST(CaseRecord, TheFieldTableIsTheDocumentedRecord) {
    const struct {
        const char* name;
        FieldKind kind;
        std::size_t offset, size;
    } documented[] = {
        {"name", FieldKind::Text, 0, 41},        {"cim", FieldKind::Text, 41, 51},
        {"telsz", FieldKind::Text, 92, 14},      {"ar", FieldKind::Text, 106, 16},
        {"sku", FieldKind::Text, 122, 16},       {"megn", FieldKind::Text, 138, 31},
        {"hiba", FieldKind::Text, 169, 256},     {"vasarlasido", FieldKind::Text, 425, 16},
        {"fogyigeny", FieldKind::Text, 452, 20}, {"datum", FieldKind::Date, 472, 8},
        {"sorszam", FieldKind::Serial, 480, 4},
    };
    ASSERT_EQ(kCaseFields.size(), std::size(documented));
    for (std::size_t i = 0; i < kCaseFields.size(); ++i) {
        EXPECT_EQ(kCaseFields[i].name, documented[i].name);
        EXPECT_EQ(kCaseFields[i].kind, documented[i].kind) << documented[i].name;
        EXPECT_EQ(kCaseFields[i].offset, documented[i].offset) << documented[i].name;
        EXPECT_EQ(kCaseFields[i].size, documented[i].size) << documented[i].name;
        EXPECT_EQ(fieldIndex(kCaseFields[i]), i);
    }
}

TEST(CaseRecord, FieldsSitAtTheirOffsetsAsShortStrings) {
    TCaseRecord r;
    r.setText(field::name, QStringLiteral("Kovács Dani"));
    r.setText(field::cim, QStringLiteral("Budapest"));
    r.setText(field::telsz, QStringLiteral("06301234567"));
    r.setText(field::ar, QStringLiteral("12 990 Ft"));
    r.setText(field::sku, QStringLiteral("SKU-1"));
    r.setText(field::megn, QStringLiteral("Kenyérpirító"));
    r.setText(field::hiba, QStringLiteral("a\r\nb\r\nc"));
    r.setText(field::vasarlasido, QStringLiteral("tavaly"));
    r.setText(field::fogyigeny, QStringLiteral("Szervizbe átvétel"));
    r.setDatum(2.0);
    r.setSorszam(-7);

    EXPECT_EQ(bytesAt(r, 0, 12), std::string("\x0b"
                                             "Kov\xe1"
                                             "cs Dani"));
    EXPECT_EQ(bytesAt(r, 41, 9), std::string("\x08"
                                             "Budapest"));
    EXPECT_EQ(bytesAt(r, 92, 12), std::string("\x0b"
                                              "06301234567"));
    EXPECT_EQ(bytesAt(r, 106, 10), std::string("\x09"
                                               "12 990 Ft"));
    EXPECT_EQ(bytesAt(r, 122, 6), std::string("\x05"
                                              "SKU-1"));
    EXPECT_EQ(bytesAt(r, 138, 13), std::string("\x0c"
                                               "Keny\xe9rpir\xedt\xf3"));
    EXPECT_EQ(bytesAt(r, 169, 8), std::string("\x07"
                                              "a\r\nb\r\nc"));
    EXPECT_EQ(bytesAt(r, 425, 7), std::string("\x06"
                                              "tavaly"));
    EXPECT_EQ(bytesAt(r, 452, 18), std::string("\x11"
                                               "Szervizbe \xe1tv\xe9tel"));
    double d;
    std::memcpy(&d, r.bytes().data() + 472, 8);
    EXPECT_EQ(d, 2.0);
    EXPECT_EQ(bytesAt(r, 480, 4), std::string("\xf9\xff\xff\xff", 4));

    // And back.
    EXPECT_EQ(r.text(field::name), QStringLiteral("Kovács Dani"));
    EXPECT_EQ(r.text(field::fogyigeny), QStringLiteral("Szervizbe átvétel"));
    EXPECT_EQ(r.sorszam(), -7);
    EXPECT_EQ(r.datum(), 2.0);
}

TEST(CaseRecord, TheThreeClaimsAreStoredAsTheirExactBytes) {
    const std::string expected[] = {std::string("\x05"
                                                "Csere"),
                                    std::string("\x0b"
                                                "Visszav\xe9tel"),
                                    std::string("\x11"
                                                "Szervizbe \xe1tv\xe9tel")};
    for (std::size_t i = 0; i < kClaimTexts.size(); ++i) {
        TCaseRecord r;
        r.setText(field::fogyigeny, QString::fromUtf16(kClaimTexts[i]));
        EXPECT_EQ(bytesAt(r, 452, expected[i].size()), expected[i]);
    }
}

TEST(CaseRecord, TextIsCutToCapacityAndTheRestOfTheFieldZeroed) {
    TCaseRecord r;
    r.setText(field::name, QString(45, QLatin1Char('x')));
    EXPECT_EQ(r.bytes()[0], 40);
    EXPECT_EQ(r.text(field::name), QString(40, QLatin1Char('x')));
    r.setText(field::name, QStringLiteral("ab"));
    EXPECT_EQ(r.bytes()[0], 2);
    for (std::size_t i = 3; i < 41; ++i) EXPECT_EQ(r.bytes()[i], 0) << i;
    // The neighbouring field is untouched.
    EXPECT_EQ(r.bytes()[41], 0);
}

TEST(CaseRecord, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    TCaseRecord r;
    r.setText(field::name, QStringLiteral("Nagy € 漢 ő") + QString::fromUcs4(U"\U0001F600", 1) + QChar(0x1A));
    EXPECT_EQ(bytesAt(r, 0, 13), std::string("\x0c"
                                             "Nagy \x80 ? \xf5?\x1a"));
}

TEST(CaseRecord, OversizeLengthByteIsReadAsTheCapacity) {
    TCaseRecord r;
    std::memset(r.bytes().data(), 'Q', kRecordSize);
    r.bytes()[field::name.offset] = 0xFF;
    EXPECT_EQ(r.text(field::name), QString(40, QLatin1Char('Q')));
    r.bytes()[field::vasarlasido.offset] = 200;  // the last text before the reserved bytes
    EXPECT_EQ(r.text(field::vasarlasido).size(), 15);
}

TEST(CaseRecord, DateDoublesAreLittleEndian) {
    TCaseRecord r;
    r.setDatum(0.0);
    EXPECT_EQ(bytesAt(r, 472, 8), std::string(8, '\0'));
    r.setDatum(2.0);  // 1 January 1900
    EXPECT_EQ(bytesAt(r, 472, 8), std::string("\0\0\0\0\0\0\0\x40", 8));
}
