#pragma once

#include "updates/UpdateFileList.h"

#include <QAbstractTableModel>

// The grid model of the update file list: read-only columns "Прилагане"
// (the state letter as an icon), "Име на файл", "Тип" and "Дата".
class TUpdateFileListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { colMustApply, colFileName, colUpdateType, colUpdateDate, ColumnCount };
    // The state letter of a row, for any column.
    static constexpr int MustApplyRole = Qt::UserRole + 1;

    explicit TUpdateFileListModel(QObject *parent = nullptr);

    // The list the grid shows; Refresh() after every change of it.
    TUpdateFileList &List() { return m_list; }
    const TUpdateFileList &List() const { return m_list; }
    void Refresh();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TUpdateFileList m_list;
};
