/*
 * Serves the history data file rows to a grid. Each row's mark becomes an icon in the first
 * column, and dates show as day.month.year text. Two custom roles hand out the raw mark and the
 * raw sort value to callers and to a sorting proxy. SetRows replaces the whole list inside one
 * model reset.
 */
#include "HistoryFileListModel.h"

#include "ApplyStateIcon.h"

THistoryFileListModel::THistoryFileListModel(QObject *parent) : QAbstractTableModel(parent) {}

void THistoryFileListModel::SetRows(const QList<THistoryFileRow> &rows)
{
    beginResetModel();
    m_rows = rows;
    // Set even for an empty list, so IsOpen can tell a read that found nothing from no read at
    // all.
    m_open = true;
    endResetModel();
}

int THistoryFileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int THistoryFileListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant THistoryFileListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const THistoryFileRow &row = m_rows[index.row()];
    if (role == MustApplyRole)
        return row.MustApply;
    // Null for the two non-date columns, so one pointer picks the date for both SortRole and the
    // display text.
    const QDate *date = index.column() == colStartDate ? &row.StartDate
                        : index.column() == colEndDate ? &row.EndDate
                                                        : nullptr;
    if (role == SortRole) {
        if (date)
            return *date;
        return index.column() == colMustApply ? row.MustApply : row.FileName;
    }
    if (index.column() == colMustApply) {
        if (role == Qt::DecorationRole)
            return ApplyStateIcon(row.MustApply);
        if (role == Qt::ToolTipRole)
            return row.MustApply;
        return {};
    }
    // Outside the mark column only the display text is served; every other role gets an empty
    // value.
    if (role != Qt::DisplayRole)
        return {};
    return date ? date->toString(QStringLiteral("dd.MM.yyyy")) : row.FileName;
}

QVariant THistoryFileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case colMustApply:
        return QStringLiteral("Прилагане");
    case colFileName:
        return QStringLiteral("Име на файл");
    case colStartDate:
        return QStringLiteral("Начална дата");
    case colEndDate:
        return QStringLiteral("Крайна дата");
    default:
        return {};
    }
}
