/*
 * Checks the half-month periods and their records in NHIF_PERIOD_CENTRAL. HalfMonthPeriod maps a
 * date to the 1st–15th or to the 16th through the last day of its month. PeriodExists matches a
 * stored row on both dates exactly, and RecordPeriod inserts a pair only when no row for it exists
 * yet. Both throw EDatabaseError when the table is missing. The fixture creates the metadata
 * before each test.
 */
#include "QtPrinters.h"
#include "RecordingOperator.h"
#include "TestDatabase.h"
#include "foundation/Errors.h"
#include "history/HistoryMetadata.h"
#include "history/HistoryPeriods.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

QDate D(int year, int month, int day)
{
    return QDate(year, month, day);
}

class HistoryPeriodsTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        RecordingOperator ui;
        // The return value and the warning box are discarded; only the table matters here.
        EnsureHistoryMetadata(*db, ui);
    }
    // Rows lists start/end per row in ID order and requires every row to have a LAST_UPDATE_DATE,
    // even rows inserted without one.
    QStringList Rows()
    {
        QSqlQuery query = db->OpenQuery(
            QStringLiteral("SELECT START_DATE, END_DATE, LAST_UPDATE_DATE FROM NHIF_PERIOD_CENTRAL ORDER BY ID"));
        QStringList rows;
        while (query.next()) {
            EXPECT_FALSE(query.value(2).isNull());
            rows << query.value(0).toDate().toString(Qt::ISODate) + QLatin1Char('/') +
                        query.value(1).toDate().toString(Qt::ISODate);
        }
        return rows;
    }
};

} // namespace

TEST(HalfMonthPeriod, FirstAndLastDayOfTheHalfMonth)
{
    // Covers both boundary days 1 and 15, a leap February ending on the 29th, a common one ending
    // on the 28th, and months of 31 and 30 days.
    const struct
    {
        QDate date, first, last;
    } cases[] = {
        {D(2011, 3, 15), D(2011, 3, 1), D(2011, 3, 15)},     {D(2011, 3, 1), D(2011, 3, 1), D(2011, 3, 15)},
        {D(2012, 2, 16), D(2012, 2, 16), D(2012, 2, 29)},    {D(2011, 2, 20), D(2011, 2, 16), D(2011, 2, 28)},
        {D(2011, 12, 31), D(2011, 12, 16), D(2011, 12, 31)}, {D(2011, 4, 30), D(2011, 4, 16), D(2011, 4, 30)},
    };
    for (const auto &c : cases) {
        const THistoryPeriod period = HalfMonthPeriod(c.date);
        EXPECT_EQ(period.StartDate, c.first) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(period.EndDate, c.last) << c.date.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(HistoryPeriodsTest, APeriodIsRecordedOnceAndFoundByBothDates)
{
    EXPECT_FALSE(PeriodExists(*db, D(2011, 3, 1), D(2011, 3, 15)));
    RecordPeriod(*db, D(2011, 3, 1), D(2011, 3, 15));
    // The repeated pair adds no row; the next call, with the same start but another end, is a new
    // period.
    RecordPeriod(*db, D(2011, 3, 1), D(2011, 3, 15));
    RecordPeriod(*db, D(2011, 3, 1), D(2011, 3, 31));
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("2011-03-01/2011-03-15"), QStringLiteral("2011-03-01/2011-03-31")}));

    EXPECT_TRUE(PeriodExists(*db, D(2011, 3, 1), D(2011, 3, 15)));
    EXPECT_FALSE(PeriodExists(*db, D(2011, 3, 16), D(2011, 3, 31)));
    // A match on the end date alone is not enough; both dates must match.
    EXPECT_FALSE(PeriodExists(*db, D(2011, 3, 2), D(2011, 3, 15)));
}

TEST_F(HistoryPeriodsTest, TwoRowsOfOnePeriodStillMeanItExists)
{
    db->ExecSQL(QStringLiteral("INSERT INTO NHIF_PERIOD_CENTRAL (START_DATE, END_DATE) VALUES "
                               "('2009-01-16', '2009-01-31'), ('2009-01-16', '2009-01-31')"));
    EXPECT_TRUE(PeriodExists(*db, D(2009, 1, 16), D(2009, 1, 31)));
    // With the pair already stored twice, RecordPeriod adds nothing, so the count stays 2.
    RecordPeriod(*db, D(2009, 1, 16), D(2009, 1, 31));
    EXPECT_EQ(Rows().size(), 2);
}

TEST_F(DatabaseTest, PeriodsWithoutTheirTableAreADatabaseError)
{
    // The plain DatabaseTest fixture has no period table, so both calls throw.
    EXPECT_THROW(PeriodExists(*db, QDate(2011, 3, 1), QDate(2011, 3, 15)), EDatabaseError);
    EXPECT_THROW(RecordPeriod(*db, QDate(2011, 3, 1), QDate(2011, 3, 15)), EDatabaseError);
}
