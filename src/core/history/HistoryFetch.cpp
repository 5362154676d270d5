/*
 * Checks the history server for data files not yet applied and downloads them. Run fetches the
 * list file, drops the entries already applied, and downloads each remaining file into a fresh
 * temporary folder. Each download goes through Download, which on failure logs the given text and
 * the downloader's reason and answers false. The outcome tells whether the list failed, nothing
 * was left, or files were fetched. DownloadFolder, Downloaded and Failed hold the results for the
 * caller to read after Run.
 */
#include "HistoryFetch.h"

#include "HistoryServerList.h"
#include "NZOKHistoryDataFiles.h"
#include "foundation/FileUtils.h"
#include "foundation/ProgressInfo.h"
#include "foundation/TempFolders.h"

#include <QFileInfo>

namespace {

const QString kDownloadPrefix = QStringLiteral("nhdl_");

} // namespace

THistoryFetch::THistoryFetch(TDMBase &db, IProgressInfo &progress) : m_db(db), m_progress(progress) {}

bool THistoryFetch::Download(const QString &url, const QString &fileName, const QString &failure)
{
    QString reason;
    // reason is logged only when the download fails, just below the caller's failure text.
    if (m_downloader.Download(QUrl(url), fileName, reason))
        return true;
    m_progress.AddLog(failure);
    m_progress.AddLog(reason);
    return false;
}

THistoryFetchOutcome THistoryFetch::Run(const QString &programFolder)
{
    const QString listFile = IncludeTrailingBackslash(programFolder) + kHistoryListName;
    // The list's base name with ".xml" gives a second local file beside the list itself.
    const QString listText = IncludeTrailingBackslash(programFolder) + QFileInfo(kHistoryListName).completeBaseName() +
                             QStringLiteral(".xml");
    // The destructor deletes both files on every way out of Run, early returns and exceptions
    // included.
    struct CleanUp
    {
        QString list, text;
        ~CleanUp()
        {
            ForceDeleteFile(text);
            ForceDeleteFile(list);
        }
    } cleanUp{listFile, listText};

    const QString checking = QStringLiteral("Проверка за неприложени данни...");
    m_progress.ClearLog();
    m_progress.AddLog(checking);
    m_progress.SetMainProgress(checking, 1, 4);
    // No cache lies on the way of a download: every file comes from the server as it is now.
    m_progress.SetSubProgress(QStringLiteral("Изтриване на кеш..."), 1, 4);
    m_progress.SetSubProgress(QStringLiteral("Сваляне на описание..."), 2, 4);
    const QString historyUrl = HistoryServerFolder(m_db);
    if (!Download(historyUrl + kHistoryListName, listFile, QStringLiteral("Грешка при сваляне на описателен файл!")))
        return THistoryFetchOutcome::ListDownloadFailed;
    const std::unique_ptr<TNZOKHistoryDataFiles> files = ReadHistoryList(listFile);
    // Applied entries are dropped before the count is checked, so a list that holds only applied
    // files ends as NothingToApply.
    ClearAlreadyAppliedUpdates(m_db, *files);
    if (files->Count() == 0)
        return THistoryFetchOutcome::NothingToApply;
    DownloadDataFiles(historyUrl, *files);
    return THistoryFetchOutcome::FilesDownloaded;
}

void THistoryFetch::DownloadDataFiles(const QString &historyUrl, const TNZOKHistoryDataFiles &files)
{
    // Each call makes a new time-stamp folder and leaves earlier ones untouched.
    DownloadFolder = CreateTimeStampFolder(GetTempFolder(QString()), kDownloadPrefix);
    for (int i = 0; i < files.Count(); ++i) {
        const QString name = files.Items(i)->URL;
        m_progress.SetMainProgress(QStringLiteral("Сваляне на файлове..."), 3, 4);
        // The sub-progress uses the 0-based index, so it shows i of Count before that file
        // arrives.
        m_progress.SetSubProgress(QStringLiteral("Сваляне на файл ") + name, i, files.Count());
        const QString failure = QStringLiteral("Грешка при сваляне на файл ") + name;
        // The listed name becomes a file of this machine: a plain name only.
        if (!IsPlainDownloadName(name)) {
            m_progress.AddLog(failure);
            m_progress.AddLog(QStringLiteral("„%1“ не е име на файл.").arg(name));
            // A refused name counts as failed, and no request for it goes to the server.
            Failed << name;
        } else if (Download(historyUrl + QString::fromLatin1(QUrl::toPercentEncoding(name)), DownloadFolder + name,
                            failure)) {
            Downloaded << name;
        } else {
            Failed << name;
        }
    }
}
