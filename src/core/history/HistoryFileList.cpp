/*
 * Lists the history data files of a folder and reads each one's period, along with whether
 * NHIF_PERIOD_CENTRAL records it. It then picks the unrecorded rows in date order.
 * ReadHistoryFileRows runs one database query for each file whose period could be read.
 */
#include "HistoryFileList.h"

#include "HistoryDataFile.h"
#include "HistoryPeriods.h"
#include "foundation/FileUtils.h"

#include <QFileInfo>

#include <algorithm>

QStringList HistoryDataFileNames(const QString &folder)
{
    const QString base = IncludeTrailingBackslash(folder);
    QStringList names;
    for (const QString &name : ListFiles(base + QStringLiteral("*.nhfz.zip"))) {
        // The "*.nhfz.zip" pattern can also match a folder, which is left out here.
        if (!QFileInfo(base + name).isDir())
            names << name;
    }
    return names;
}

QList<THistoryFileRow> ReadHistoryFileRows(TDMBase &db, const QString &folder, const QStringList &names,
                                           const std::function<void(int, int)> &onRead)
{
    const QString base = IncludeTrailingBackslash(folder);
    QList<THistoryFileRow> rows;
    for (int i = 0; i < names.size(); ++i) {
        const std::optional<THistoryPeriod> period = ReadDataFilePeriod(base + names[i]);
        if (!period)
            continue;
        // onRead is skipped for a file without a period, so the reported index can jump, for
        // example from 0 to 2.
        if (onRead)
            onRead(i, int(names.size()));
        const bool recorded = PeriodExists(db, period->StartDate, period->EndDate);
        rows.append({names[i], period->StartDate, period->EndDate, recorded ? QStringLiteral("O") : QStringLiteral("N")});
    }
    return rows;
}

QList<THistoryFileRow> RowsToApply(const QList<THistoryFileRow> &rows)
{
    QList<THistoryFileRow> toApply;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(toApply),
                 [](const THistoryFileRow &row) { return row.MustApply != QLatin1String("O"); });
    std::stable_sort(toApply.begin(), toApply.end(),
                     [](const THistoryFileRow &a, const THistoryFileRow &b) { return a.StartDate < b.StartDate; });
    return toApply;
}
