#pragma once

#include "history/HistoryFileList.h"

#include <QAbstractTableModel>

// The grid model of the history data files (the window's in-memory table):
// "Прилагане" (the mark as a picture), "Име на файл", and the period's
// "Начална дата" and "Крайна дата" under the common title "Актуализация".
class THistoryFileListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { colMustApply, colFileName, colStartDate, colEndDate, ColumnCount };
    // The row's mark, for any column.
    static constexpr int MustApplyRole = Qt::UserRole + 1;
    // The value the grid sorts by: the mark, the name or the date itself.
    static constexpr int SortRole = Qt::UserRole + 2;

    explicit THistoryFileListModel(QObject *parent = nullptr);

    const QList<THistoryFileRow> &Rows() const { return m_rows; }
    void SetRows(const QList<THistoryFileRow> &rows);
    // True once rows were set (the table is "open"), also when none were found.
    bool IsOpen() const { return m_open; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<THistoryFileRow> m_rows;
    bool m_open = false;
};
