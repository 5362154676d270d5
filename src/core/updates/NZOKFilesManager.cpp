/*
 * Turns the folder in ScanDir into the ordered list of its update entries. Scan finds the update
 * files, expands zip packages into further paths, makes one TNZOKUpdateFile per path and sorts the
 * list into apply order. The list is owned here and read through Count and Items. The constructor
 * only makes sure the updates folder exists, and NewDownloadDir hands out fresh time-stamped
 * temporary folders.
 */
#include "NZOKFilesManager.h"

#include "UpdateFileSearch.h"

#include "foundation/AppOptions.h"
#include "foundation/Errors.h"
#include "foundation/FileUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/TempFolders.h"

#include <QDir>

TNZOKFilesManager::TNZOKFilesManager(const TOptions &options, IOperatorInterface &ui)
    : m_options(options), m_ui(ui), m_appDir(options.AppDir), m_filesDir(IncludeTrailingBackslash(options.NZOKUpdatesDir))
{
    // An empty NZOKUpdatesDir skips the check, so no folder is made from an empty path.
    if (!m_filesDir.isEmpty() && !QDir(m_filesDir).exists())
        QDir().mkpath(m_filesDir); // a refused folder surfaces when a run uses it
}

TNZOKFilesManager::~TNZOKFilesManager() = default;

void TNZOKFilesManager::Scan(bool silent)
{
    ScanDir = IncludeTrailingBackslash(ScanDir);
    // The old list is dropped before the search, so a folder without update files leaves the list
    // empty.
    Clear();
    try {
        QStringList found = FindUpdateFiles(ScanDir, true, false);
        if (found.isEmpty()) {
            if (!silent)
                ShowError(m_ui, QStringLiteral("Директорията не съдържа актуализационни файлове!"));
            return;
        }
        ExpandZipPackages(found);
        ReadEntries(found);
        SortInApplyOrder(m_files);
    } catch (...) {
        // The list that was shown before is gone and a part of the new one
        // must never be applied: the error leaves the list empty.
        Clear();
        // Rethrown unchanged, so the caller still sees the original error after the list is
        // emptied.
        throw;
    }
}

void TNZOKFilesManager::ReadEntries(const QStringList &paths)
{
    m_files.reserve(size_t(paths.size()));
    for (const QString &path : paths) {
        // The entry is pushed before SetFileName runs. If SetFileName throws, the half-filled
        // entry stays in m_files until Scan's catch clears the list.
        m_files.push_back(std::make_unique<TNZOKUpdateFile>());
        m_files.back()->SetFileName(path, m_appDir, m_ui);
    }
}

const TNZOKUpdateFile &TNZOKFilesManager::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw ERangeError(QStringLiteral("Индексът %1 е извън списъка с %2 файла.").arg(index).arg(Count()));
    return *m_files[size_t(index)];
}

QString TNZOKFilesManager::NewDownloadDir()
{
    return CreateTimeStampFolder(GetTempFolder(QString()), QStringLiteral("nufd_"));
}
