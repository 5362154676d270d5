/*
 * Checks SplitQuotedToList and SplitQuoted, which split text at any of the given separator
 * characters. Double quotes protect separators and are removed. Also checks StripTrailing.
 */
#include "foundation/TextFields.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase
{
    const char *name;
    const char *text;
    const char *separators;
    QStringList fields;
};

class SplitQuotedTest : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitQuotedTest, GivesTheFields)
{
    const SplitCase &c = GetParam();
    EXPECT_EQ(SplitQuotedToList(QString::fromUtf8(c.text), QString::fromUtf8(c.separators)), c.fields);
}

// Turns UTF-8 literals into the expected list entries.
QString Q(const char *s)
{
    return QString::fromUtf8(s);
}

// The case name becomes the test name, so a failure shows which rule broke. The cases show that
// one trailing separator adds no empty field, and that a doubled quote inside quotes gives one
// quote. They also show that a CR LF pair counts as one break, while a lone LF and a lone CR each
// split.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitQuotedTest,
    ::testing::Values(
        SplitCase{"Empty", "", "\t", {}},
        SplitCase{"TrailingSeparatorGivesNoLastEmptyField", "a\t\t", "\t", {Q("a"), Q("")}},
        SplitCase{"EmptyFieldsInside", "\ta\t\tb", "\t", {Q(""), Q("a"), Q(""), Q("b")}},
        SplitCase{"QuotedSeparatorStays", "\"a\tb\"\tc", "\t", {Q("a\tb"), Q("c")}},
        SplitCase{"DoubledQuoteInsideQuotes", "\"say \"\"hi\"\"\";x", ";", {Q("say \"hi\""), Q("x")}},
        SplitCase{"QuotesMidField", "ab\"c;d\"e;f", ";", {Q("abc;de"), Q("f")}},
        SplitCase{"UnclosedQuoteRunsToTheEnd", "\"a;b", ";", {Q("a;b")}},
        SplitCase{"CrLfIsOneSeparator", "a\r\nb\r\n", "\r\n", {Q("a"), Q("b")}},
        SplitCase{"LoneCrAndLfEachSeparate", "a\n\rb", "\r\n", {Q("a"), Q(""), Q("b")}},
        SplitCase{"SeveralSeparators", "a,b;c", ",;", {Q("a"), Q("b"), Q("c")}},
        SplitCase{"Cyrillic", "Аспирин\t0,5 г", "\t", {Q("Аспирин"), Q("0,5 г")}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SplitQuotedAppendTest, KeepsOrClearsTheList)
{
    QStringList list{QStringLiteral("old")};
    // false keeps the existing entries and appends the new ones.
    SplitQuoted(QStringLiteral("a;b"), list, QStringLiteral(";"), false);
    EXPECT_EQ(list, (QStringList{QStringLiteral("old"), QStringLiteral("a"), QStringLiteral("b")}));
    // true clears the list first.
    SplitQuoted(QStringLiteral("c"), list, QStringLiteral(";"), true);
    EXPECT_EQ(list, QStringList{QStringLiteral("c")});
    // An empty text leaves nothing, not one empty field.
    SplitQuoted(QString(), list, QStringLiteral(";"), true);
    EXPECT_TRUE(list.isEmpty());
}

TEST(StripTrailingTest, RemovesOnlyTrailingCharacters)
{
    // Only the trailing run goes: leading zeros stay, and an all-zero text becomes empty.
    EXPECT_EQ(StripTrailing(QStringLiteral("00120000"), QLatin1Char('0')), QStringLiteral("0012"));
    EXPECT_EQ(StripTrailing(QStringLiteral("0000"), QLatin1Char('0')), QString());
    EXPECT_EQ(StripTrailing(QStringLiteral("a b"), QLatin1Char(' ')), QStringLiteral("a b"));
}

} // namespace
