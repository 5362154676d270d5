#pragma once

#include <QDate>
#include <QString>

class TDMBase;

// A history period of the NZOK data: its first and its last day. The pair
// alone identifies it; the central database lists the periods in
// NHIF_PERIOD_CENTRAL, without a unique key, so writers check first.
struct THistoryPeriod
{
    QDate StartDate;
    QDate EndDate;
};

// The half month that holds `date`: the 1st to the 15th, or the 16th to the
// last day of the month.
THistoryPeriod HalfMonthPeriod(const QDate &date);

// The pharmacy databases' key of the period: "(SELECT NHIF_PERIOD_ID FROM
// SP_GENERATE_NHIF_PERIOD('DD.MM.YYYY', 'DD.MM.YYYY'))", which each pharmacy
// finds or makes by its own procedure.
QString PeriodIdSelect(const QDate &start, const QDate &end);

// True when NHIF_PERIOD_CENTRAL holds at least one row of this period.
// Database errors pass to the caller.
bool PeriodExists(TDMBase &db, const QDate &start, const QDate &end);

// Inserts the period into NHIF_PERIOD_CENTRAL unless it is there already.
// Database errors pass to the caller.
void RecordPeriod(TDMBase &db, const QDate &first, const QDate &last);
