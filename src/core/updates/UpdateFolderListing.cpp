/*
 * Before any scan, the update folder listing counts the unprocessed system-operation requests. If
 * any are pending, it clears both lists and does not touch the folder. Otherwise the manager
 * scans, and the file list is filled from the manager together with the database.
 */
#include "UpdateFolderListing.h"

#include "NZOKFilesManager.h"
#include "UpdateFileList.h"

#include "db/DMBase.h"
#include "foundation/FileUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PrintfFormat.h"

#include <QFileInfo>

#include <algorithm>

int CountPendingSystemRequests(TDMBase &db)
{
    QSqlQuery query = db.OpenQuery(QStringLiteral(
        "SELECT COUNT(*) TOTAL_COUNT FROM ACTION_REQUEST WHERE (IS_PROCESSED = 'F') AND (NOM_ID = 6);"));
    // An empty result counts as zero pending requests.
    return query.next() ? query.value(QStringLiteral("TOTAL_COUNT")).toInt() : 0;
}

QString ResolveScanFolder(const QString &folder, const QString &appDir, bool &existed)
{
    // An empty `folder` counts as missing without asking the file system.
    existed = !folder.isEmpty() && QFileInfo(folder).isDir();
    return existed ? folder : IncludeTrailingBackslash(appDir);
}

bool ListUpdateFolder(TNZOKFilesManager &manager, TUpdateFileList &list, TDMBase &db, IOperatorInterface &ui,
                      bool silent, int *pendingCount)
{
    const int pending = CountPendingSystemRequests(db);
    if (pendingCount)
        *pendingCount = std::max(pending, 0);
    if (pending > 0) {
        // The listed files must never be applied again while their requests wait.
        manager.Clear();
        list.Clear();
        if (!silent)
            ShowWarning(ui, FormatPrintf(QStringLiteral("Съществуват %d неприключени системни заявки.\r\n"
                                                        "Моля, изчакайте обработката да приключи!"),
                                         {pending}));
        return false;
    }
    try {
        manager.Scan(silent);
    } catch (...) {
        list.Clear(); // the manager emptied its list too
        throw;
    }
    // The fill runs only after a scan that returned normally.
    list.Fill(manager, db);
    return true;
}
