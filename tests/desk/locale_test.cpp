#include "desk/platform_locale.h"

#include <gtest/gtest.h>

using namespace tamarek;

namespace {

const ShortDateFormat kHu{QStringLiteral("yyyy. MM. dd."), QLatin1Char('.')};
const ShortDateFormat kDe{QStringLiteral("dd.MM.yyyy"), QLatin1Char('.')};
const ShortDateFormat kUs{QStringLiteral("M/d/yyyy"), QLatin1Char('/')};

}  // namespace

TEST(ShortDateFormatFromLocale, NumericFormatsAreTakenOthersFallBackToIso) {
    struct Case {
        const char* strftime;
        const char* pattern;
        char separator;
    };
    const Case cases[] = {
        {"%Y. %m. %d.", "yyyy. MM. dd.", '.'},
        {"%d.%m.%Y", "dd.MM.yyyy", '.'},
        {"%m/%d/%y", "MM/dd/yy", '/'},
        {"%D", "MM/dd/yy", '/'},
        {"%F", "yyyy-MM-dd", '-'},
        {"%e/%m/%Y", "d/MM/yyyy", '/'},
        {"%-m/%-d/%Y", "M/d/yyyy", '/'},
        {"%d %b %Y", "yyyy-MM-dd", '-'},  // month name
        {"%d.%m/%Y", "yyyy-MM-dd", '-'},  // two separators
        {"%d.%m.", "yyyy-MM-dd", '-'},    // no year
        {"%Y%m%d", "yyyy-MM-dd", '-'},    // no separator
    };
    for (const Case& c : cases) {
        const ShortDateFormat f = shortDateFormatFromStrftime(QString::fromUtf8(c.strftime));
        EXPECT_EQ(f.pattern, QString::fromUtf8(c.pattern)) << c.strftime;
        EXPECT_EQ(f.separator, QLatin1Char(c.separator)) << c.strftime;
    }
    EXPECT_EQ(kHu.order(), DateOrder::YMD);
    EXPECT_EQ(kDe.order(), DateOrder::DMY);
    EXPECT_EQ(kUs.order(), DateOrder::MDY);
    EXPECT_EQ((ShortDateFormat{QStringLiteral("--"), QLatin1Char('-')}).order(), DateOrder::MDY);
}
