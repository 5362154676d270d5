#include "foundation/Errors.h"
#include "foundation/SqlText.h"
#include "BulgarianLocale.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct QuoteCase
{
    const char *text;
    const char *literal;
};

class SQLQuoteTest : public ::testing::TestWithParam<QuoteCase>
{
};

TEST_P(SQLQuoteTest, WritesTheLiteral)
{
    EXPECT_EQ(SQLQuote(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().literal));
}

INSTANTIATE_TEST_SUITE_P(Cases, SQLQuoteTest,
                         ::testing::Values(QuoteCase{"", "''"}, QuoteCase{"Аспирин", "'Аспирин'"},
                                           QuoteCase{"O'Neil", "'O''Neil'"},
                                           // a backquote becomes an apostrophe, then it is doubled
                                           QuoteCase{"D`Arc", "'D''Arc'"},
                                           // double quotes turn into apostrophes only beside a ":"
                                           QuoteCase{"a \"b\" c", "'a \"b\" c'"},
                                           QuoteCase{"x: \"y\"", "'x: ''y'''"},
                                           QuoteCase{"``", "''''''"}));

struct FloatCase
{
    double value;
    const char *text;
};

const FloatCase kFloatCases[] = {
    {0.0, "0"},
    {-0.0, "0"},
    {12.5, "12.5"},
    {-3.25, "-3.25"},
    {1234567.89, "1234567.89"},        // no thousands separator
    {0.1 + 0.2, "0.3"},                // 15 significant digits hide the binary noise
    {123456789012345.0, "123456789012345"},
    {1.0 / 3.0, "0.333333333333333"},
    {1e20, "1e+20"},
};

// The number forms must not follow the process locale: a Bulgarian locale
// would write "12,5" and group thousands.
TEST(FloatToSQLTest, WritesDotAndFifteenDigitsUnderABulgarianLocale)
{
    KC_USE_BULGARIAN_LOCALE(locale);
    ASSERT_EQ(QLocale().toString(12.5), QStringLiteral("12,5")); // the locale really is active
    for (const FloatCase &c : kFloatCases)
        EXPECT_EQ(FloatToSQL(c.value), QLatin1String(c.text)) << c.text;
}

TEST(FloatToSQLTest, RefusesValuesThatAreNoNumber)
{
    EXPECT_THROW(FloatToSQL(std::numeric_limits<double>::quiet_NaN()), EConvertError);
    EXPECT_THROW(FloatToSQL(std::numeric_limits<double>::infinity()), EConvertError);
}

TEST(DateTimeToSQLTest, WritesFixedFieldsUnderABulgarianLocale)
{
    KC_USE_BULGARIAN_LOCALE(locale);
    EXPECT_EQ(DateTimeToSQL(QDateTime(QDate(2011, 3, 5), QTime(14, 7, 9))), QStringLiteral("2011-03-05 14:07:09"));
    EXPECT_EQ(DateTimeToSQL(QDateTime(QDate(987, 12, 31), QTime(0, 0, 0))), QStringLiteral("0987-12-31 00:00:00"));
    EXPECT_THROW(DateTimeToSQL(QDateTime()), EConvertError);
}

TEST(FlagTest, OnlyCapitalTIsTrueAndTheFlagsAreTF)
{
    EXPECT_TRUE(IsTrueFlag(QStringLiteral("T")));
    for (const char *text : {"t", "True", "F", "", " T", "TT", "1"})
        EXPECT_FALSE(IsTrueFlag(QLatin1String(text))) << text;
    EXPECT_EQ(FlagText(true), QStringLiteral("T"));
    EXPECT_EQ(FlagText(false), QStringLiteral("F"));
}

} // namespace

// No literal keeps a backslash exact on both databases (MariaDB in its
// default mode takes it for an escape, Firebird does not), the statement
// limit would split the central script, and a NUL cuts the text: all are refused.
TEST(SQLQuote, RefusesWhatNoLiteralCanCarryExactly)
{
    for (const QString &text : {QStringLiteral("\\'; UPDATE PHARMACY SET NAME=USER() #"), QStringLiteral("a\\"),
                                QStringLiteral("X/*stmt_lim*/Y"), QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")}) {
        EXPECT_THROW(SQLQuote(text), EKCentralError) << text.toStdString();
    }
    EXPECT_EQ(SQLQuote(QStringLiteral("/*stmt*/ a/b")), QStringLiteral("'/*stmt*/ a/b'"));
}
