#include "casetext/phone_key.h"
#include "store/case_record.h"

#include <gtest/gtest.h>

using namespace tamarek;

namespace {

// The key of the phone as the desk stores it, read from the record's bytes
// and from the decoded text, which must agree.
std::string keyOf(const char* typed) {
    TCaseRecord r;
    r.setText(field::telsz, QString::fromUtf8(typed));
    const PhoneKey fromBytes = PhoneKey::of(r.view().rawText(field::telsz));
    const PhoneKey fromText = PhoneKey::of(r.view().text(field::telsz));
    EXPECT_EQ(fromBytes.digits(), fromText.digits()) << typed;
    EXPECT_EQ(fromBytes.text().toStdString(), fromBytes.digits()) << typed;
    EXPECT_EQ(fromBytes.size(), fromBytes.digits().size()) << typed;
    return fromBytes.digits();
}

}  // namespace

TEST(PhoneKey, EverySpellingOfAHungarianNumberIsTheNationalNumber) {
    struct Row {
        const char* typed;
        const char* key;
    };
    // A phone field holds 13 characters, so each spelling fits in 13.
    const Row rows[] = {
        {"+36 301234567", "301234567"},
        {"0036301234567", "301234567"},
        {"06 30 1234567", "301234567"},
        {"06-30/1234567", "301234567"},
        {"(0630)1234567", "301234567"},
        {"36301234567", "301234567"},   // the country code without its "+"
        {"30 123 4567", "301234567"},   // no prefix at all
        {"+36 1 2345678", "12345678"},  // Budapest
        {"06 1 234 5678", "12345678"},
        {"06 36 123 456", "36123456"},  // Eger, with and without its trunk prefix
        {"36 123 456", "36123456"},
        {"+43 1 234567", "00431234567"},  // another country: both spellings agree
        {"0043 1 234567", "00431234567"},
        {"+4312345678901", "00431234567890"},  // the field's 13 characters hold 12 digits after "+"
        {"1", "1"},
        {"01", "01"},
        {"6301234567", "6301234567"},    // not a prefix the desk's clerks write
        {"T:06301234567", "301234567"},  // words around it do not count
    };
    for (const Row& r : rows) EXPECT_EQ(keyOf(r.typed), r.key) << r.typed;
}

TEST(PhoneKey, AFieldWithoutDigitsOrWithOnlyAPrefixIsNobody) {
    for (const char* typed : {"", "nincs", "+", "06", "+36", "0036", "-"}) {
        EXPECT_EQ(keyOf(typed), "") << typed;
        TCaseRecord r;
        r.setText(field::telsz, QString::fromUtf8(typed));
        EXPECT_TRUE(PhoneKey::of(r.view().rawText(field::telsz)).empty()) << typed;
    }
}
