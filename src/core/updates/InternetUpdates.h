#pragma once

#include "net/UrlDownloader.h"

#include <QString>
#include <QStringList>

#include <functional>

class IOperatorInterface;
class TANZOKUpdatesFile;
class TDMBase;
class TNZOKFilesManager;

// What the download flow needs of the download window: the GUI shows a
// window with a bar, the console prints.
class IDownloadWindow
{
public:
    virtual ~IDownloadWindow() = default;
    virtual void ShowWindow() = 0; // starts from an empty caption and no progress
    virtual void HideWindow() = 0;
    // Caption "Сваляне на файл " + `text`.
    virtual void ShowFileName(const QString &text) = 0;
    virtual void SetAllowClose(bool allow) = 0;
    // Bytes of the current file received so far and its size (-1 unknown).
    virtual void SetTransferred(qint64 received, qint64 total) = 0;
};

// Updates from the Internet: downloads the update server's catalogue
// "ANZOKUPDATES.ZIP" into the program folder, drops the entries the central
// database already has, downloads the files of the others into a new
// download folder of the files manager and hands that folder to be listed.
class TInternetUpdates
{
public:
    // All references must outlive the object.
    TInternetUpdates(TDMBase &db, TNZOKFilesManager &manager, const QString &appDir, IOperatorInterface &ui,
                     IDownloadWindow &window);

    // The whole flow with its status texts and message boxes. `listFolder`
    // lists the download folder once every file arrived (an error it raises
    // is shown like any other). Answers the download folder then; an empty
    // text when the flow stopped before (its box was shown). The status
    // text is cleared at the end in every case.
    QString Execute(const std::function<void(const QString &folder)> &listFolder);

    // Whether the last Execute stopped because the catalogue held nothing
    // the database does not have yet (a normal outcome, not a failure).
    bool FoundNothingNew() const { return m_nothingNew; }
    // The reason of the last failed download (for logs and the console).
    const QString &LastDownloadError() const { return m_downloadError; }
    TUrlDownloader &Downloader() { return m_downloader; }

    // The distinct names of `catalogue`'s entries in catalogue order,
    // compared without regard to case (the first spelling wins).
    static QStringList DistinctUrls(TANZOKUpdatesFile &catalogue);

private:
    QString Run(const std::function<void(const QString &folder)> &listFolder);
    bool DownloadCatalogue(const QString &base);
    bool UnpackCatalogue();
    void DropApplied(TANZOKUpdatesFile &catalogue);
    bool DownloadFiles(const QString &base, const QStringList &names, const QString &folder);
    bool Download(const QString &base, const QString &name, const QString &targetFile);
    void CloseWindow();

    TDMBase &m_db;
    TNZOKFilesManager &m_manager;
    QString m_appDir;
    IOperatorInterface &m_ui;
    IDownloadWindow &m_window;
    TUrlDownloader m_downloader;
    QString m_downloadError;
    bool m_nothingNew = false;
};
