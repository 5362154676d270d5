/*
 * Converts between records' serial day numbers and QDateTime around the 1899-12-30 epoch, with the
 * fraction applying to the absolute value of negative serials.
 */
#include "SerialDateTime.h"

#include <algorithm>
#include <cmath>

namespace SerialDateTime {

namespace {

constexpr double kMsecsPerDay = 86400000.0;

QDate Epoch()
{
    return QDate(1899, 12, 30);
}

} // namespace

QDateTime ToDateTime(double serial)
{
    // Beyond a million days (year 4637) a date-time is not a date anyone stores.
    if (!std::isfinite(serial) || std::fabs(serial) > 1e6)
        return {};
    const double days = std::trunc(serial);
    // The clamp stops a fraction that rounds up to 86400000 ms from becoming an invalid time;
    // -1.25 gives day -1 at 06:00, i.e. 1899-12-29 06:00.
    const auto msecs = std::min<qint64>(std::llround(std::fabs(serial - days) * kMsecsPerDay), qint64(kMsecsPerDay) - 1);
    return QDateTime(Epoch().addDays(qint64(days)), QTime::fromMSecsSinceStartOfDay(int(msecs)), Qt::UTC);
}

double FromDateTime(const QDateTime &dateTime)
{
    const double days = double(Epoch().daysTo(dateTime.date()));
    const double fraction = dateTime.time().msecsSinceStartOfDay() / kMsecsPerDay;
    // The fraction is subtracted for negative days, which mirrors ToDateTime: 1899-12-29 06:00
    // gives -1.25.
    return days >= 0 ? days + fraction : days - fraction;
}

} // namespace SerialDateTime
