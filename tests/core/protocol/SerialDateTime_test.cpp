/*
 * Checks that SerialDateTime maps a double counting days since 1899-12-30 00:00 UTC, with the time
 * of day as the fraction, to a QDateTime and back. For example, 1.25 is 1899-12-31 06:00.
 * Non-finite or far out-of-range serials give an invalid QDateTime.
 */
#include "protocol/SerialDateTime.h"

#include <gtest/gtest.h>

#include <limits>

TEST(SerialDateTimeTest, DaysSinceTheEpochWithTheTimeAsFraction)
{
    struct Case
    {
        double serial;
        QDateTime dateTime;
    } const cases[] = {
        {0, QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC)},
        {1.25, QDateTime(QDate(1899, 12, 31), QTime(6, 0), Qt::UTC)},
        // Before the epoch the fraction still counts forward from midnight.
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC)},
        {45366.5625, QDateTime(QDate(2024, 3, 15), QTime(13, 30), Qt::UTC)},
        {36525.999988425923, QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59), Qt::UTC)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SerialDateTime::ToDateTime(c.serial), c.dateTime) << c.serial;
        // The reverse conversion is compared within 1e-9, since a time such as 23:59:59 is not an
        // exact binary fraction of a day.
        EXPECT_NEAR(SerialDateTime::FromDateTime(c.dateTime), c.serial, 1e-9) << c.serial;
    }
    EXPECT_FALSE(SerialDateTime::ToDateTime(std::numeric_limits<double>::infinity()).isValid());
    EXPECT_FALSE(SerialDateTime::ToDateTime(1e300).isValid());
}
