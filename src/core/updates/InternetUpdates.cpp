/*
 * Runs the Internet update flow in a fixed order. It downloads the catalogue container, extracts
 * only its text and loads it, then drops the entries the database already has. It then makes a
 * download folder registered with the manager, downloads each distinct file into it and hands the
 * folder to listFolder. A failing step shows its own box and makes Run return an empty text, while
 * exceptions escaping Run are shown by Execute. The window is closed before any error box.
 */
#include "InternetUpdates.h"

#include "ANZOKUpdatesFile.h"
#include "NZOKFilesManager.h"
#include "UpdateFileStates.h"
#include "UpdateServerBase.h"

#include "foundation/Container.h"
#include "foundation/Errors.h"
#include "foundation/FileUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/OperatorInterface.h"
#include "foundation/PrintfFormat.h"
#include "foundation/ServicesData.h"
#include "foundation/TempFolders.h"
#include "foundation/TextLinesFile.h"

#include <QSet>

namespace {

const QString kCatalogueContainer = QStringLiteral("ANZOKUPDATES.ZIP");
const QString kCatalogueText = QStringLiteral("ANZOKUPDATES.XML");
const QString kSender = QStringLiteral("TInternetUpdates");

} // namespace

TInternetUpdates::TInternetUpdates(TDMBase &db, TNZOKFilesManager &manager, const QString &appDir,
                                   IOperatorInterface &ui, IDownloadWindow &window)
    : m_db(db), m_manager(manager), m_appDir(IncludeTrailingBackslash(appDir)), m_ui(ui), m_window(window)
{
    // The lambda captures this; m_downloader is a member, so it is destroyed together with the
    // object.
    m_downloader.SetProgressCallback([this](qint64 received, qint64 total) { m_window.SetTransferred(received, total); });
}

QString TInternetUpdates::Execute(const std::function<void(const QString &folder)> &listFolder)
{
    // Both outcomes are reset first, so FoundNothingNew and LastDownloadError describe only this
    // call.
    m_nothingNew = false;
    m_downloadError.clear();
    QString folder;
    try {
        folder = Run(listFolder);
    } catch (const EKCentralError &e) {
        CloseWindow();
        ShowError(m_ui, QStringLiteral("Грешка: \r\n") + e.message());
        // The exception may come from listFolder after the folder was made, so the folder is
        // cleared to report failure.
        folder.clear();
    } catch (const std::exception &e) {
        CloseWindow();
        ShowError(m_ui, QStringLiteral("Грешка: \r\n") + QString::fromUtf8(e.what()));
        folder.clear();
    }
    m_ui.ShowStatus(QString());
    return folder;
}

QString TInternetUpdates::Run(const std::function<void(const QString &folder)> &listFolder)
{
    const QString base = GetUpdateServerBase(m_db);
    m_ui.ShowStatus(QStringLiteral("Сваляне на списък..."));
    if (!DownloadCatalogue(base))
        return {};
    m_ui.ShowStatus(QStringLiteral("Разархивиране..."));
    if (!UnpackCatalogue())
        return {};

    m_ui.ShowStatus(QStringLiteral("Проверка..."));
    TANZOKUpdatesFile catalogue;
    // A partial load keeps the entries read so far, so the logged position is Count()+1; for
    // example, 3 entries read means the fourth failed.
    if (!catalogue.Load(m_appDir + kCatalogueText)) // fewer entries, or none: the warning below tells
        LogMessage(kSender, QStringLiteral("Каталогът %1 е прочетен до запис %2.").arg(kCatalogueText).arg(catalogue.Count() + 1));
    // Dropping comes before the emptiness test, so a catalogue whose entries are all applied ends
    // as nothing new, not as an error.
    DropApplied(catalogue);
    if (catalogue.Count() == 0) {
        m_nothingNew = true;
        m_ui.ShowStatus(QString());
        ShowWarning(m_ui, QStringLiteral("Няма неприложени актуализационни файлове!"));
        return {};
    }
    const QStringList names = DistinctUrls(catalogue);

    QString folder;
    try {
        folder = m_manager.NewDownloadDir();
    } catch (const EKCentralError &e) {
        LogMessage(kSender, e.message());
        ShowError(m_ui, QStringLiteral("Грешка при създаването на временна директория!"));
        return {};
    }
    // The folder is registered before any download, so a folder that a later failure leaves half
    // filled is already known to the manager.
    m_manager.AddTempDir(folder);

    if (!DownloadFiles(base, names, folder))
        return {};
    m_window.SetAllowClose(true);
    m_window.HideWindow();
    m_ui.ProcessMessages();
    listFolder(folder);
    return folder;
}

bool TInternetUpdates::DownloadCatalogue(const QString &base)
{
    m_window.ShowWindow();
    m_window.ShowFileName(kCatalogueContainer);
    m_window.SetAllowClose(false);
    if (!Download(base, kCatalogueContainer, m_appDir + kCatalogueContainer)) {
        CloseWindow(); // before the box that ends the flow: nothing stands in front of it
        ShowError(m_ui, QStringLiteral("Грешка при сваляне на списъка с актуализационни файлове!"));
        m_ui.ShowStatus(QString());
        return false;
    }
    CloseWindow();
    return true;
}

bool TInternetUpdates::UnpackCatalogue()
{
    // Older catalogue texts are deleted first, so none remains beside the newly extracted one.
    DeleteFilesByMask(m_appDir + QStringLiteral("ANZOKUPDATES*.XML"));
    try {
        // Only the catalogue text reaches the program folder: another entry
        // of the server can never replace the program's own files.
        ExtractContainerEntry(m_appDir + kCatalogueContainer, kCatalogueText, m_appDir + kCatalogueText);
        return true;
    } catch (const EKCentralError &e) {
        LogMessage(kSender, e.message());
        ShowErrorFmt(m_ui, QStringLiteral("Грешка при декомпресиране на файл %s!"), {kCatalogueContainer});
        m_ui.ShowStatus(QString());
        return false;
    }
}

void TInternetUpdates::DropApplied(TANZOKUpdatesFile &catalogue)
{
    int i = 0;
    while (i < catalogue.Count()) {
        const TNZOKUpdateFileInfo &entry = catalogue.Item(i);
        // i advances only when the entry stays, since Delete shifts the later entries down;
        // deleting entry 2 of 5 moves the old entry 3 to index 2.
        if (IsAlreadyApplied(m_db, entry.FileName, entry.FixIndex, entry.UpdateDate))
            catalogue.Delete(i);
        else
            ++i;
    }
}

QStringList TInternetUpdates::DistinctUrls(TANZOKUpdatesFile &catalogue)
{
    QStringList names;
    QSet<QString> seen;
    for (int i = 0; i < catalogue.Count(); ++i) {
        const QString &url = catalogue.Item(i).Url;
        // Upper-cased keys make A.ZIP and a.zip one name.
        if (!seen.contains(url.toUpper())) {
            seen.insert(url.toUpper());
            names.append(url);
        }
    }
    return names;
}

bool TInternetUpdates::DownloadFiles(const QString &base, const QStringList &names, const QString &folder)
{
    m_ui.ShowStatus(QStringLiteral("Сваляне на файлове..."));
    m_window.ShowWindow();
    m_window.SetAllowClose(false);
    for (int i = 0; i < names.size(); ++i) {
        // Only the part after the last slash is requested and used as the target name, so a url
        // with directories still lands directly in folder.
        const QString name = UrlFileName(names[i]);
        m_window.ShowFileName(FormatPrintf(QStringLiteral("%s (%d от %d)"), {name, i + 1, int(names.size())}));
        if (!Download(base, name, folder + name)) {
            CloseWindow(); // before the box that ends the flow
            ShowError(m_ui, QStringLiteral("Грешка при сваляне на актуализационните файлове!"));
            m_ui.ProcessMessages();
            return false;
        }
    }
    return true;
}

bool TInternetUpdates::Download(const QString &base, const QString &name, const QString &targetFile)
{
    m_downloadError.clear();
    // A refused name is never requested; it fails like a download, with its reason logged and kept
    // in m_downloadError.
    if (!IsPlainDownloadName(name))
        m_downloadError = QStringLiteral("„%1“ не е допустимо име на файл за сваляне.").arg(name);
    else if (m_downloader.Download(NZOKUpdatesFileUrl(base, name), targetFile, m_downloadError))
        return true;
    LogMessage(kSender, m_downloadError);
    return false;
}

void TInternetUpdates::CloseWindow()
{
    m_window.SetAllowClose(true);
    m_window.HideWindow();
}
