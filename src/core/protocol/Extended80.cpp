#include "Extended80.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Extended80 {

namespace {

constexpr int kBias = 16383;
// The extended format keeps the integer bit explicitly, as the top bit of the mantissa.
constexpr std::uint64_t kIntegerBit = 0x8000000000000000ULL;

QByteArray Pack(std::uint64_t mantissa, std::uint16_t signAndExponent)
{
    QByteArray bytes(Size, '\0');
    for (int i = 0; i < 8; ++i)
        bytes[i] = char((mantissa >> (8 * i)) & 0xFF);
    bytes[8] = char(signAndExponent & 0xFF);
    bytes[9] = char(signAndExponent >> 8);
    return bytes;
}

} // namespace

QByteArray FromDouble(double value)
{
    const std::uint16_t sign = std::signbit(value) ? 0x8000 : 0;
    if (std::isnan(value))
        return Pack(kIntegerBit | 0x4000000000000000ULL, sign | 0x7FFF);
    if (std::isinf(value))
        return Pack(kIntegerBit, sign | 0x7FFF);
    // Zero keeps its sign, so -0.0 is packed with the sign bit set.
    if (value == 0)
        return Pack(0, sign);
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent); // [0.5, 1)
    // frexp returns a fraction in [0.5, 1), so the mantissa lands in [2^63, 2^64) with the integer
    // bit set. For example, 1.0 gives fraction 0.5 and exponent 1, mantissa 0x8000000000000000 and
    // biased exponent 1 - 1 + 16383 = 0x3FFF.
    const auto mantissa = std::uint64_t(std::ldexp(fraction, 64));   // exact: 53 significant bits
    return Pack(mantissa, sign | std::uint16_t(exponent - 1 + kBias));
}

double ToDouble(const char *bytes)
{
    std::uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i)
        mantissa = (mantissa << 8) | std::uint8_t(bytes[i]);
    const std::uint16_t signAndExponent = std::uint16_t(std::uint8_t(bytes[8]) | (std::uint8_t(bytes[9]) << 8));
    const bool negative = signAndExponent & 0x8000;
    const int exponent = signAndExponent & 0x7FFF;
    double result = 0;
    if (exponent == 0x7FFF) {
        // Shifting out the integer bit leaves the fraction: if it is zero the value is infinity,
        // otherwise NaN.
        result = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity()
                                      : std::numeric_limits<double>::quiet_NaN();
    } else {
        // The conversion of the 64-bit integer rounds to nearest; scaling is
        // exact unless the result falls into the double's subnormal range.
        result = std::ldexp(double(mantissa), std::max(exponent, 1) - kBias - 63);
    }
    return negative ? -result : result;
}

} // namespace Extended80
