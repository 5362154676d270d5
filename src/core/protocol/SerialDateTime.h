#pragma once

#include <QDateTime>

// Date-times as the records store them: days since 1899-12-30, the time of
// day as the fraction (of the absolute value for days before that date).
namespace SerialDateTime {

// The date-time of `serial`, with no time zone (UTC); invalid when out of range.
QDateTime ToDateTime(double serial);

// The serial value of the date and time of `dateTime`, whatever its time zone.
double FromDateTime(const QDateTime &dateTime);

} // namespace SerialDateTime
