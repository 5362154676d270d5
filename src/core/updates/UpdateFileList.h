#pragma once

#include <QDate>
#include <QList>
#include <QString>

class TDMBase;
class TNZOKFilesManager;

// One row of the update file list of the main window.
struct TUpdateFileRow
{
    QString UpdateType;  // kind name, or a fix package's comment (at most 50 characters)
    QDate UpdateDate;    // null when the file gives no date
    QString FileName;    // without folder (at most 255 characters)
    QString MustApply;   // state letter "N", "Z", "O" or "D"
};

// The update file list: one row per file of the folder manager, in its
// order, so that row i stands for the manager's entry i.
class TUpdateFileList
{
public:
    // Refills the list from `manager`, with the state letters read on `db`.
    void Fill(const TNZOKFilesManager &manager, TDMBase &db);
    void Clear();

    const QList<TUpdateFileRow> &Rows() const { return m_rows; }
    int Count() const { return int(m_rows.size()); }
    // True when at least one row has the letter "N" or "Z".
    bool HasFilesToApply() const { return m_hasFilesToApply; }
    // The zero-based positions of the rows with "N" or "Z", in list order.
    QList<int> SelectedPositions() const;

private:
    QList<TUpdateFileRow> m_rows;
    bool m_hasFilesToApply = false;
};
