/*
 * Checks TMoney, a fixed-point amount counted in ten-thousandths, and its roundings. RoundMoney
 * rounds a double to two decimals, RND rounds to a chosen number of decimals, and FromDouble takes
 * the nearest unit. ToText writes a dot and drops trailing zeros whatever the locale.
 */
#include "foundation/Errors.h"
#include "foundation/Money.h"
#include "BulgarianLocale.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct RoundCase
{
    double value;
    qint64 expectedUnits; // ten-thousandths
};

class RoundMoneyTest : public ::testing::TestWithParam<RoundCase>
{
};

// The cases show that the double first becomes ten-thousandths. So 2.005 reads as 2.0050 and
// rounds up to 2.01, while 2.0049 rounds down. Halves go away from zero, so -1.2350 gives -1.24.
TEST_P(RoundMoneyTest, OnlyTheThirdDecimalDecides)
{
    EXPECT_EQ(RoundMoney(GetParam().value).Units(), GetParam().expectedUnits) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundMoneyTest,
                         ::testing::Values(RoundCase{2.005, 20100}, // 2.00499999... as a double
                                           RoundCase{2.0049, 20000}, RoundCase{1.2349, 12300},
                                           RoundCase{1.2350, 12400}, RoundCase{-1.2350, -12400},
                                           RoundCase{-1.2349, -12300}, RoundCase{1.005, 10100},
                                           RoundCase{0.0, 0}, RoundCase{7.0 / 12.0, 5800}, // 0.5833
                                           RoundCase{1.0 / 12.0, 800}));                  // 0.0833

TEST(RNDTest, RoundsToEachAllowedNumberOfDecimals)
{
    const TMoney value = TMoney::FromUnits(-123456); // -12.3456
    EXPECT_EQ(RND(value, 0).Units(), -120000);
    EXPECT_EQ(RND(value, 1).Units(), -123000);
    // At two decimals -12.3456 becomes -12.35, with the dropped 0.0056 rounding away from zero.
    EXPECT_EQ(RND(value, 2).Units(), -123500);
    EXPECT_EQ(RND(value, 3).Units(), -123460);
    EXPECT_EQ(RND(value, 4).Units(), -123456);
}

TEST(RNDTest, MoreThanFourDecimalsIsAnAssertion)
{
    try {
        RND(TMoney::FromUnits(1), 5);
        FAIL() << "no assertion";
    } catch (const EAssertionFailed &e) {
        EXPECT_EQ(e.message(), QStringLiteral("More than 4 decimal places not allowed in function RND."));
    }
}

TEST(TMoneyTest, FromDoubleTakesTheNearestTenThousandth)
{
    EXPECT_EQ(TMoney::FromDouble(2.005).Units(), 20050);
    // Half a unit rounds away from zero, so -0.00005 gives -1, while 0.00004 falls to 0.
    EXPECT_EQ(TMoney::FromDouble(-0.00005).Units(), -1);
    EXPECT_EQ(TMoney::FromDouble(0.00004).Units(), 0);
    EXPECT_THROW(TMoney::FromDouble(std::numeric_limits<double>::quiet_NaN()), ERangeError);
    // 1e18 times 10000 lies beyond the qint64 range.
    EXPECT_THROW(TMoney::FromDouble(1e18), ERangeError);
}

TEST(TMoneyTest, TextIsExactWithADotUnderABulgarianLocale)
{
    KC_USE_BULGARIAN_LOCALE(locale);
    EXPECT_EQ(TMoney::FromUnits(20100).ToText(), QStringLiteral("2.01"));
    EXPECT_EQ(TMoney::FromUnits(-5000).ToText(), QStringLiteral("-0.5"));
    // A whole amount is written without a dot.
    EXPECT_EQ(TMoney::FromUnits(30000).ToText(), QStringLiteral("3"));
    EXPECT_EQ(TMoney::FromUnits(12345678901234567).ToText(), QStringLiteral("1234567890123.4567"));
    // The smallest qint64 has no positive counterpart, yet its text still comes out whole.
    EXPECT_EQ(TMoney::FromUnits(std::numeric_limits<qint64>::min()).ToText(),
              QStringLiteral("-922337203685477.5808"));
}

} // namespace
