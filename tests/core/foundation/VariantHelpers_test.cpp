/*
 * Checks the QVariant conversion helpers. A typed null, which is what a query returns for a NULL
 * column, gives the caller's default, while an untyped QVariant gives zero. Numbers and number
 * texts convert with a dot decimal point whatever the current locale is. Texts that are not
 * numbers raise EConvertError, and values beyond the integer range raise ERangeError.
 */
#include "foundation/Errors.h"
#include "foundation/VariantHelpers.h"
#include "BulgarianLocale.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Unlike QVariant(), this variant carries a type but holds no value, so the helpers can tell it
// apart from an empty variant.
QVariant DbNull(QMetaType::Type type)
{
    return QVariant(QMetaType(type)); // what a query gives for a NULL column
}

TEST(VariantHelpersTest, NullGivesTheDefaultAndEmptyGivesZero)
{
    EXPECT_EQ(VarToIntDef(DbNull(QMetaType::Int), 0), 0);
    EXPECT_EQ(VarToIntDef(DbNull(QMetaType::QString), -1), -1);
    EXPECT_EQ(VarToFloatDef(DbNull(QMetaType::Double), 2.5), 2.5);
    // An untyped QVariant is not treated as null: the default 7 is ignored and the result is 0.
    EXPECT_EQ(VarToIntDef(QVariant(), 7), 0);
    EXPECT_EQ(VarToFloatDef(QVariant(), 7.5), 0.0);
}

TEST(VariantHelpersTest, ConvertsNumbersAndNumberTextsWhateverTheLocale)
{
    // The Bulgarian locale uses a decimal comma, so the dot texts below pass only because the
    // conversion ignores the locale.
    KC_USE_BULGARIAN_LOCALE(locale);
    EXPECT_EQ(VarToIntDef(QVariant(qint64(42)), -1), 42);
    EXPECT_EQ(VarToIntDef(QVariant(QStringLiteral(" -17 ")), -1), -17);
    // 2.6 becomes 3 and not the truncated 2, both as a double and as the text "2.6".
    EXPECT_EQ(VarToIntDef(QVariant(2.6), -1), 3);
    EXPECT_EQ(VarToIntDef(QVariant(QStringLiteral("2.6")), -1), 3);
    EXPECT_DOUBLE_EQ(VarToFloatDef(QVariant(QStringLiteral("12.5")), 0), 12.5);
    EXPECT_DOUBLE_EQ(VarToFloatDef(QVariant(QByteArray("0.25")), 0), 0.25);
    EXPECT_DOUBLE_EQ(VarToFloatDef(QVariant(7), 0), 7.0);
}

TEST(VariantHelpersTest, BadValuesRaise)
{
    EXPECT_THROW(VarToIntDef(QVariant(QStringLiteral("abc")), 0), EConvertError);
    EXPECT_THROW(VarToFloatDef(QVariant(QStringLiteral("12,5")), 0), EConvertError);
    // 2^40 lies outside the range the integer conversion accepts, so it raises a range error
    // instead of wrapping.
    EXPECT_THROW(VarToIntDef(QVariant(qint64(1) << 40), 0), ERangeError);
    EXPECT_THROW(VarToIntDef(QVariant(1e300), 0), ERangeError);
}

TEST(VariantHelpersTest, VarIfThenChooses)
{
    // The two branches may have different types, and the result is a QVariant holding whichever
    // one the condition picks.
    EXPECT_EQ(VarIfThen(true, 1, QStringLiteral("b")), QVariant(1));
    EXPECT_EQ(VarIfThen(false, 1, QStringLiteral("b")), QVariant(QStringLiteral("b")));
}

} // namespace
