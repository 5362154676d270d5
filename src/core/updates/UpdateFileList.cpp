/*
 * Turns the folder manager's files into display rows, each with its state letter from GetMustApply
 * against the central last-update dates, and keeps a flag for whether any row is to be applied.
 */
#include "UpdateFileList.h"

#include "NZOKFilesManager.h"
#include "UpdateFileNames.h"
#include "UpdateFileStates.h"

void TUpdateFileList::Fill(const TNZOKFilesManager &manager, TDMBase &db)
{
    Clear();
    // An empty manager leaves the list cleared without reading the dates from the database.
    if (manager.Count() == 0)
        return;
    const TLastUpdateDates dates = TLastUpdateDates::Read(db);
    for (int i = 0; i < manager.Count(); ++i) {
        const TNZOKUpdateFile &file = manager.Items(i);
        TUpdateFileRow row;
        row.UpdateType = (file.Kind == ukFixPackage && !file.Comment.isEmpty() ? file.Comment : file.KindName()).left(50);
        row.UpdateDate = file.UpdateDate;
        row.FileName = FileNameOf(file.FileName).left(255);
        row.MustApply = GetMustApply(dates, file);
        // Accumulated over all rows; Clear resets it, so a refill starts from false.
        m_hasFilesToApply = m_hasFilesToApply || IsToApply(row.MustApply);
        m_rows.append(row);
    }
}

void TUpdateFileList::Clear()
{
    m_rows.clear();
    m_hasFilesToApply = false;
}

QList<int> TUpdateFileList::SelectedPositions() const
{
    QList<int> positions;
    for (int i = 0; i < Count(); ++i)
        if (IsToApply(m_rows[i].MustApply))
            positions.append(i);
    return positions;
}
