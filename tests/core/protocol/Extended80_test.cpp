/*
 * Checks Extended80's conversion between a double and the 10-byte little-endian extended format in
 * both directions, on exact values and on mantissas longer than a double holds.
 */
#include "protocol/Extended80.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct ExtendedCase
{
    double value;
    const char *hex; // 10 bytes, little-endian
};

// Zero of both signs, ordinary values, the largest double, the smallest denormal and infinity.
// Each must produce exactly these bytes and convert back to the same double.
const ExtendedCase kCases[] = {
    {0.0, "00000000000000000000"},
    {-0.0, "00000000000000000080"},
    {1.0, "0000000000000080ff3f"},
    {1.5, "00000000000000c0ff3f"},
    {-2.0, "000000000000008000c0"},
    {45366.5625, "00000000009036b10e40"},
    {std::numeric_limits<double>::max(), "00f8ffffffffffff fe43"},
    {std::numeric_limits<double>::denorm_min(), "0000000000000080cd3b"},
    {std::numeric_limits<double>::infinity(), "0000000000000080ff7f"},
};

// Spaces are stripped so a table entry may be grouped for reading, as the entry for the largest
// double is.
QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

} // namespace

TEST(Extended80Test, DoublesConvertExactlyBothWays)
{
    for (const ExtendedCase &c : kCases) {
        const QByteArray bytes = Extended80::FromDouble(c.value);
        EXPECT_EQ(bytes.toHex(), Hex(c.hex).toHex()) << c.value;
        const double back = Extended80::ToDouble(bytes.constData());
        EXPECT_EQ(back, c.value) << c.hex;
        // -0.0 compares equal to 0.0, so the sign is checked separately.
        EXPECT_EQ(std::signbit(back), std::signbit(c.value)) << c.hex;
    }
    // NaN never equals itself, so after the round trip only its being NaN is checked.
    EXPECT_TRUE(std::isnan(Extended80::ToDouble(Extended80::FromDouble(std::nan("")).constData())));
}

TEST(Extended80Test, LongerMantissasRoundToNearest)
{
    // 1 + 2^-60 is below half a double's last place: 1. 1 + 2^-52 + 2^-53 + 2^-63
    // lies above the midpoint: 1 + 2^-51.
    EXPECT_EQ(Extended80::ToDouble(Hex("0800000000000080ff3f").constData()), 1.0);
    EXPECT_EQ(Extended80::ToDouble(Hex("010c000000000080ff3f").constData()), 1.0 + std::ldexp(1.0, -51));
    // An unnormal with a clear integer bit still has its value.
    EXPECT_EQ(Extended80::ToDouble(Hex("00000000000000400040").constData()), 1.0);
}
