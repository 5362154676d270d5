/*
 * Checks DateTimeToStr under the Bulgarian locale. It gives day.month.year and a 24-hour time to
 * the second, and leaves the time out only at exactly midnight. One second past midnight keeps the
 * time, and milliseconds are dropped, not rounded: 23:59:59.999 stays on the same day.
 */
#include "BulgarianLocale.h"
#include "foundation/DateTimeText.h"

#include <gtest/gtest.h>

TEST(DateTimeText, DateThenTimeAndNoTimeAtMidnight)
{
    KC_USE_BULGARIAN_LOCALE(bulgarian);
    const struct
    {
        QDateTime moment;
        const char *text;
    } cases[] = {
        {QDateTime(QDate(2026, 12, 9), QTime(13, 5, 7)), "09.12.2026 13:05:07"},
        {QDateTime(QDate(2009, 6, 1), QTime(0, 0, 1)), "01.06.2009 00:00:01"},
        {QDateTime(QDate(2026, 1, 31), QTime(0, 0)), "31.01.2026"},
        {QDateTime(QDate(2026, 1, 31), QTime(23, 59, 59, 999)), "31.01.2026 23:59:59"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DateTimeToStr(c.moment), QString::fromLatin1(c.text)) << c.text;
}
