/*
 * Presents the rows of the owned update file list as a flat, read-only table, one grid row per
 * list row and one field per column, with the extra MustApplyRole giving the state letter from any
 * column. Callers change the list through List() and then call Refresh, because the model sends no
 * finer change signals.
 */
#include "UpdateFileListModel.h"

#include "ApplyStateIcon.h"

TUpdateFileListModel::TUpdateFileListModel(QObject *parent) : QAbstractTableModel(parent)
{
}

void TUpdateFileListModel::Refresh()
{
    // An empty reset tells every attached view to drop and reread all rows and columns, which
    // covers any change made to the list in between.
    beginResetModel();
    endResetModel();
}

int TUpdateFileListModel::rowCount(const QModelIndex &parent) const
{
    // A cell has no child rows, which keeps the model flat.
    return parent.isValid() ? 0 : m_list.Count();
}

int TUpdateFileListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TUpdateFileListModel::data(const QModelIndex &index, int role) const
{
    // Rows past the end answer nothing, in case a view asks before Refresh follows a list that
    // shrank.
    if (!index.isValid() || index.row() >= m_list.Count())
        return {};
    const TUpdateFileRow &row = m_list.Rows()[index.row()];
    // Checked before the column, so every column answers this role with the same letter.
    if (role == MustApplyRole)
        return row.MustApply;
    switch (index.column()) {
    case colMustApply:
        if (role == Qt::DecorationRole)
            return ApplyStateIcon(row.MustApply);
        if (role == Qt::ToolTipRole)
            return row.MustApply;
        return {};
    case colFileName:
        return role == Qt::DisplayRole ? QVariant(row.FileName) : QVariant();
    case colUpdateType:
        return role == Qt::DisplayRole ? QVariant(row.UpdateType) : QVariant();
    case colUpdateDate:
        // A null date shows as an empty cell rather than as an empty or invalid date text.
        if (role != Qt::DisplayRole || row.UpdateDate.isNull())
            return {};
        return row.UpdateDate.toString(QStringLiteral("dd.MM.yyyy"));
    default:
        return {};
    }
}

QVariant TUpdateFileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles fall back to the base class, which numbers the rows.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case colMustApply:
        return QStringLiteral("Прилагане");
    case colFileName:
        return QStringLiteral("Име на файл");
    case colUpdateType:
        return QStringLiteral("Тип");
    case colUpdateDate:
        return QStringLiteral("Дата");
    default:
        return {};
    }
}
