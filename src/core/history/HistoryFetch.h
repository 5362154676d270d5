#pragma once

#include "net/UrlDownloader.h"

#include <QString>
#include <QStringList>

class IProgressInfo;
class TDMBase;

// What the download of the server's history ended with.
enum class THistoryFetchOutcome {
    ListDownloadFailed, // the list could not be fetched (logged)
    NothingToApply,     // every listed period is recorded already
    FilesDownloaded,    // the data files not yet applied were fetched (those that could be)
};

// Fetches the update server's history list and the data files of the
// periods not yet recorded into a fresh download folder, reporting to
// `progress`. Each download stores the whole file from the server (no cache
// on the way) or fails, leaving no file that looks whole.
class THistoryFetch
{
public:
    THistoryFetch(TDMBase &db, IProgressInfo &progress);

    // Downloads the list into `programFolder`, reads it, drops the entries
    // whose periods are recorded, and downloads the others. The list's files
    // are deleted again in every case. A data file that cannot be fetched,
    // or whose listed name is no plain file name of this machine, is logged
    // and skipped. Errors of the list text and the database raise.
    THistoryFetchOutcome Run(const QString &programFolder);

    // The folder the data files were downloaded into (after FilesDownloaded).
    QString DownloadFolder;
    QStringList Downloaded; // names, in list order
    QStringList Failed;     // listed names that were not downloaded

private:
    void DownloadDataFiles(const QString &historyUrl, const class TNZOKHistoryDataFiles &files);
    // A failed download logs `failure`, then the downloader's reason.
    bool Download(const QString &url, const QString &fileName, const QString &failure);

    TDMBase &m_db;
    IProgressInfo &m_progress;
    TUrlDownloader m_downloader;
};
