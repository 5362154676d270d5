#pragma once

#include <QByteArray>

// The 10-byte x87 extended format of floating-point values in the component
// stream: 64-bit mantissa with an explicit integer bit, 15-bit exponent and a
// sign, little-endian.
namespace Extended80 {

constexpr int Size = 10;

// Exact: every double is an extended.
QByteArray FromDouble(double value);

// Rounds the 64-bit mantissa to the nearest double; `bytes` must hold Size bytes.
double ToDouble(const char *bytes);

} // namespace Extended80
