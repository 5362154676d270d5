#include "CliCommands.h"
#include "CliSession.h"

#include "CliUpdateFolder.h"
#include "updates/InternetUpdates.h"
#include "updates/UpdateFileNames.h"
#include "updates/UpdateFolderListing.h"

#include <cstdio>

// "fetch [--apply]": updates from the Internet as the main window's "От
// Интернет" runs them, without windows: the status texts, the files being
// downloaded and the boxes are printed, then the download folder and its
// listed files ("state letter TAB file name"). With "--apply" the new files
// are applied through the apply run. Exit code 0 when everything went well,
// 3 when the server had nothing new (or, with "--apply", nothing downloaded
// is new), 1 otherwise, 2 when the database cannot be reached.
namespace {

// The download window on the terminal: each file's caption, and its size once it is complete.
class ConsoleDownloadWindow : public IDownloadWindow
{
public:
    void ShowWindow() override {}
    void HideWindow() override {}
    void ShowFileName(const QString &text) override { PrintLine(stdout, QStringLiteral("Сваляне на файл ") + text); }
    void SetAllowClose(bool) override {}
    void SetTransferred(qint64 received, qint64 total) override
    {
        if (received == total)
            PrintLine(stdout, QStringLiteral("  %1 байта").arg(received));
    }
};

} // namespace

int RunFetchCommand(const CliContext &context)
{
    const bool apply = context.Has(QStringLiteral("--apply"));
    CliUpdateFolder folder(context);
    CliSession &session = folder.session;
    if (!session.Connect())
        return kExitNoDatabase;
    folder.manager.DB = session.db.get();

    ConsoleDownloadWindow window;
    TInternetUpdates updates(*session.db, folder.manager, session.options->AppDir, session.ui, window);
    bool listed = false;
    const QString downloadFolder = updates.Execute([&](const QString &downloaded) {
        folder.manager.ScanDir = downloaded;
        listed = ListUpdateFolder(folder.manager, folder.list, *session.db, session.ui, false);
    });
    if (!updates.LastDownloadError().isEmpty())
        PrintLine(stderr, updates.LastDownloadError());
    if (updates.FoundNothingNew())
        return kExitNothingToDo;
    if (downloadFolder.isEmpty() || !listed)
        return kExitFailed;

    PrintLine(stdout, QStringLiteral("Файловете са свалени в ") + downloadFolder);
    for (int i = 0; i < folder.manager.Count(); ++i)
        PrintLine(stdout, folder.list.Rows()[i].MustApply + QLatin1Char('\t') +
                              FileNameOf(folder.manager.Items(i).FileName));
    if (!apply)
        return kExitDone;
    const QList<int> positions = folder.list.SelectedPositions();
    if (positions.isEmpty()) {
        PrintLine(stderr, QStringLiteral("Няма нови файлове за прилагане."));
        return kExitNothingToDo;
    }
    return folder.ApplyRun(positions);
}
