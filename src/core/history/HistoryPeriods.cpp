/*
 * Maps a day to its half-month period and reads or writes NHIF_PERIOD_CENTRAL with the two dates
 * bound as query parameters. PeriodIdSelect instead writes the dates into SQL text, which the
 * pharmacies' procedure resolves.
 */
#include "HistoryPeriods.h"

#include "db/DMBase.h"
#include "foundation/SqlText.h"
#include "foundation/XmlTags.h"

namespace {

// Binds the period's two dates to a statement on NHIF_PERIOD_CENTRAL.
QSqlQuery PeriodQuery(TDMBase &db, const QString &sql, const QDate &start, const QDate &end)
{
    QSqlQuery query = db.CreateQuery(sql);
    TDMBase::SetParam(query, QStringLiteral("START_DATE"), start, TFieldType::ftDate);
    TDMBase::SetParam(query, QStringLiteral("END_DATE"), end, TFieldType::ftDate);
    return query;
}

} // namespace

THistoryPeriod HalfMonthPeriod(const QDate &date)
{
    // Day 15 still belongs to the first half; day 20 of a 30-day month gives 16 to 30.
    if (date.day() <= 15)
        return {QDate(date.year(), date.month(), 1), QDate(date.year(), date.month(), 15)};
    return {QDate(date.year(), date.month(), 16), QDate(date.year(), date.month(), date.daysInMonth())};
}

QString PeriodIdSelect(const QDate &start, const QDate &end)
{
    return QStringLiteral("(SELECT NHIF_PERIOD_ID FROM SP_GENERATE_NHIF_PERIOD(%1, %2))")
        .arg(SQLQuote(XMLDateToStr(start)), SQLQuote(XMLDateToStr(end)));
}

bool PeriodExists(TDMBase &db, const QDate &start, const QDate &end)
{
    QSqlQuery query = PeriodQuery(db,
                                  QStringLiteral("SELECT COUNT(*) TOTAL_COUNT FROM NHIF_PERIOD_CENTRAL WHERE "
                                                 "(START_DATE = :START_DATE) AND (END_DATE = :END_DATE);"),
                                  start, end);
    db.ExecQuery(query);
    // An empty result reads as false; COUNT(*) also counts duplicate rows, so any positive total
    // means recorded.
    return query.next() && query.value(QStringLiteral("TOTAL_COUNT")).toLongLong() > 0;
}

void RecordPeriod(TDMBase &db, const QDate &first, const QDate &last)
{
    // A second call for the same pair finds the row and inserts nothing.
    if (PeriodExists(db, first, last))
        return;
    QSqlQuery insert = PeriodQuery(
        db, QStringLiteral("INSERT INTO NHIF_PERIOD_CENTRAL (START_DATE, END_DATE) VALUES (:START_DATE, :END_DATE);"),
        first, last);
    db.ExecQuery(insert);
}
