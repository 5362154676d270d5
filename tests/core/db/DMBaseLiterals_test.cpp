/*
 * Checks the static TDMBase helpers that turn values into SQL text without a server. SQLLiteral
 * gives each field type its literal form, and BuildLiteralSQL substitutes those literals for named
 * placeholders in one pass. SplitServerName separates a host from an optional port, and
 * ParamTypeForValue picks a field type from a value and its parameter name.
 */
#include "db/DMBase.h"
#include "foundation/Errors.h"

#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>

using enum TFieldType;

TEST(DMBaseLiterals, SQLLiteralForms)
{
    // One table row: the field type, the value, whether the central form is wanted (it changes
    // only dates), and the exact text expected.
    struct Case
    {
        TFieldType type;
        QVariant value;
        bool central;
        const char *expected;
    };
    // Only apostrophes are doubled, and a backslash is left as it is. A null value gives '' for a
    // string and 0 for an integer. A boolean given as "T", "True" or true becomes 'T'. Dates are
    // dd.MM.yyyy unless central is set, which gives ISO yyyy-MM-dd. A date-time keeps only its
    // date, so 13:45 is dropped. A currency string stays quoted exactly as given.
    const Case cases[] = {
        {ftString, QStringLiteral("O'Neil"), false, "'O''Neil'"},
        {ftString, QStringLiteral("ABC\\"), false, "'ABC\\'"},
        {ftString, QVariant(), false, "''"},
        {ftInteger, 42, false, "42"},
        {ftInteger, QVariant(), false, "0"},
        {ftBoolean, QStringLiteral("T"), false, "'T'"},
        {ftBoolean, QStringLiteral("True"), false, "'T'"},
        {ftBoolean, QStringLiteral("F"), false, "'F'"},
        {ftBoolean, QVariant(true), false, "'T'"},
        {ftBoolean, QVariant(false), false, "'F'"},
        {ftFloat, 2.5, false, "2.5"},
        {ftFloat, 0.1, false, "0.1"},
        {ftDate, QDate(2026, 12, 9), false, "'09.12.2026'"},
        {ftDate, QDate(2026, 12, 9), true, "'2026-12-09'"},
        {ftDateTime, QDateTime(QDate(2026, 1, 2), QTime(13, 45)), false, "'02.01.2026'"},
        {ftCurrency, QStringLiteral("1.50"), false, "'1.50'"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TDMBase::SQLLiteral(c.type, c.value, c.central), QString::fromUtf8(c.expected)) << c.expected;
}

TEST(DMBaseLiterals, FloatIgnoresABulgarianLocale)
{
    // Both the Qt default locale and the C locale are switched, since either could put a comma in
    // the number. Both are restored before the check, so a failure cannot leave the locale changed
    // for later tests.
    const QLocale before;
    QLocale::setDefault(QLocale(QStringLiteral("bg_BG")));
    // The string is copied because a later setlocale call may overwrite the buffer it returns.
    const std::string cBefore = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "bg_BG.UTF-8");
    const QString literal = TDMBase::SQLLiteral(ftFloat, 1234.75);
    std::setlocale(LC_ALL, cBefore.c_str());
    QLocale::setDefault(before);
    EXPECT_EQ(literal, QStringLiteral("1234.75"));
}

TEST(DMBaseLiterals, BuildLiteralSQLReplacesInOnePass)
{
    // A value that looks like a later placeholder is never touched again.
    EXPECT_EQ(TDMBase::BuildLiteralSQL(QStringLiteral("update SUPPLIER set NAME = :NAME where ID = :ID"),
                                       {QStringLiteral("NAME"), QStringLiteral("ID")}, {ftString, ftInteger},
                                       {QStringLiteral("Med:Idea"), 42}),
              QStringLiteral("update SUPPLIER set NAME = 'Med:Idea' where ID = 42"));
    // Names are prefixes, tried in their order, without regard to case.
    EXPECT_EQ(TDMBase::BuildLiteralSQL(QStringLiteral("values (:id, :ID2, :Name)"),
                                       {QStringLiteral("ID"), QStringLiteral("ID2"), QStringLiteral("NAME")},
                                       {ftInteger, ftInteger, ftString}, {7, 8, QStringLiteral("Д'Ар")}),
              QStringLiteral("values (7, 72, 'Д''Ар')"));
    // Every occurrence is replaced; an unknown placeholder stays.
    EXPECT_EQ(TDMBase::BuildLiteralSQL(QStringLiteral(":A+:A+:B"), {QStringLiteral("A")}, {ftInteger}, {1}),
              QStringLiteral("1+1+:B"));
    // A types list shorter than the names list is refused with an assertion instead of reading
    // past its end.
    EXPECT_THROW(TDMBase::BuildLiteralSQL(QStringLiteral(":A"), {QStringLiteral("A")}, {}, {1}), EAssertionFailed);
}

TEST(DMBaseLiterals, ServerNameWithPort)
{
    // With no port the default 3306 is used. A port that is not a number leaves the whole text as
    // the host and also falls back to 3306.
    EXPECT_EQ(TDMBase::SplitServerName(QStringLiteral("127.0.0.1")), qMakePair(QStringLiteral("127.0.0.1"), 3306));
    EXPECT_EQ(TDMBase::SplitServerName(QStringLiteral("db.local:3407")), qMakePair(QStringLiteral("db.local"), 3407));
    EXPECT_EQ(TDMBase::SplitServerName(QStringLiteral("db.local:x")), qMakePair(QStringLiteral("db.local:x"), 3306));
}

TEST(DMBaseLiterals, ParamTypeByValue)
{
    // Integers of 32 and 64 bits map to different types, and a null value maps to ftVariant.
    EXPECT_EQ(TDMBase::ParamTypeForValue(QStringLiteral("A"), QStringLiteral("x")), ftString);
    EXPECT_EQ(TDMBase::ParamTypeForValue(QStringLiteral("A"), 5), ftInteger);
    EXPECT_EQ(TDMBase::ParamTypeForValue(QStringLiteral("A"), qint64(5)), ftLargeint);
    EXPECT_EQ(TDMBase::ParamTypeForValue(QStringLiteral("A"), 1.5), ftFloat);
    // A double whose parameter name ends in Date or TimeStamp is treated as a date-time, not a
    // float.
    EXPECT_EQ(TDMBase::ParamTypeForValue(QStringLiteral("aStartDate"), 1.5), ftDateTime);
    EXPECT_EQ(TDMBase::ParamTypeForValue(QStringLiteral("ATimeStamp"), 1.5), ftDateTime);
    EXPECT_EQ(TDMBase::ParamTypeForValue(QStringLiteral("A"), QVariant()), ftVariant);
}
