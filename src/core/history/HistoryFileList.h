#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TDMBase;

// One listed history data file: its name in the folder, its period, and
// "O" when the period is recorded in NHIF_PERIOD_CENTRAL, else "N".
struct THistoryFileRow
{
    QString FileName;
    QDate StartDate;
    QDate EndDate;
    QString MustApply;
};

// The names of the history data files ("*.nhfz.zip", not folders) of
// `folder`, by name.
QStringList HistoryDataFileNames(const QString &folder);

// The rows of `names` in `folder`, in that order; a file whose period cannot
// be found is left out. `onRead(i, count)` runs after the period of the i-th
// name (from 0) was read. Database errors pass to the caller.
QList<THistoryFileRow> ReadHistoryFileRows(TDMBase &db, const QString &folder, const QStringList &names,
                                           const std::function<void(int, int)> &onRead = {});

// The rows still to apply (not marked "O") in ascending order of their first
// day; rows of the same day keep their order.
QList<THistoryFileRow> RowsToApply(const QList<THistoryFileRow> &rows);
