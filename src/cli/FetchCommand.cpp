#include "CliCommands.h"
#include "CliSession.h"

#include "CliSummary.h"
#include "CliUpdateFolder.h"
#include "updates/InternetUpdates.h"
#include "updates/RunSummary.h"
#include "updates/UpdateFileNames.h"
#include "updates/UpdateFolderListing.h"

#include <cstdio>

// "fetch [--apply | --dry-run] [--format text|json]": updates from the
// Internet as the main window's "От Интернет" runs them, without windows: the
// status texts, the files being downloaded and the boxes are printed, then the
// download folder and its listed files ("state letter TAB file name"). With
// "--apply" the new files are applied through the apply run; with "--dry-run"
// they are applied as a dry run that keeps nothing, and the summary tells what
// they would change. With "--format json" the summary is the only output
// (everything else goes to the error stream); a server with nothing new then
// gives an empty summary. Exit code 0 when everything went well, 3 when the
// server had nothing new (or nothing downloaded is new), 1 otherwise, 2 when
// the database cannot be reached.
namespace {

// The download window on the terminal: each file's caption, and its size once it is complete.
class ConsoleDownloadWindow : public IDownloadWindow
{
public:
    explicit ConsoleDownloadWindow(std::FILE *stream) : m_stream(stream) {}
    void ShowWindow() override {}
    void HideWindow() override {}
    void ShowFileName(const QString &text) override { PrintLine(m_stream, QStringLiteral("Сваляне на файл ") + text); }
    void SetAllowClose(bool) override {}
    void SetTransferred(qint64 received, qint64 total) override
    {
        if (received == total)
            PrintLine(m_stream, QStringLiteral("  %1 байта").arg(received));
    }

private:
    std::FILE *m_stream;
};

// The summary of an asked run that had nothing to run: the document is there all the same.
void PrintEmptySummary(const CliRunOptions &options)
{
    if (!options.dryRun && !options.formatGiven)
        return;
    TRunSummary summary;
    summary.dryRun = options.dryRun;
    PrintSummary(summary, options);
}

} // namespace

int RunFetchCommand(const CliContext &context)
{
    const bool apply = context.Has(QStringLiteral("--apply"));
    CliRunOptions runOptions;
    if (!runOptions.Take(context))
        return WrongUse(context, QStringLiteral("--format: text или json."));
    // a format names the summary of a run: it needs one of the two
    if (apply && runOptions.dryRun)
        return WrongUse(context, QStringLiteral("--apply и --dry-run не се дават заедно."));
    if (runOptions.formatGiven && !apply && !runOptions.dryRun)
        return WrongUse(context, QStringLiteral("--format се дава с --apply или --dry-run."));
    CliContext sessionContext = context;
    sessionContext.operatorToErrors = runOptions.json;
    CliUpdateFolder folder(sessionContext);
    CliSession &session = folder.session;
    if (!session.Connect())
        return kExitNoDatabase;
    folder.manager.DB = session.db.get();

    std::FILE *out = runOptions.json ? stderr : stdout;
    ConsoleDownloadWindow window(out);
    TInternetUpdates updates(*session.db, folder.manager, session.options->AppDir, session.ui, window);
    bool listed = false;
    const QString downloadFolder = updates.Execute([&](const QString &downloaded) {
        folder.manager.ScanDir = downloaded;
        listed = ListUpdateFolder(folder.manager, folder.list, *session.db, session.ui, false);
    });
    if (!updates.LastDownloadError().isEmpty())
        PrintLine(stderr, updates.LastDownloadError());
    if (updates.FoundNothingNew()) {
        PrintEmptySummary(runOptions);
        return kExitNothingToDo;
    }
    if (downloadFolder.isEmpty() || !listed)
        return kExitFailed;

    PrintLine(out, QStringLiteral("Файловете са свалени в ") + downloadFolder);
    for (int i = 0; i < folder.manager.Count(); ++i)
        PrintLine(out, folder.list.Rows()[i].MustApply + QLatin1Char('\t') + FileNameOf(folder.manager.Items(i).FileName));
    if (!apply && !runOptions.dryRun)
        return kExitDone;
    const QList<int> positions = folder.list.SelectedPositions();
    if (positions.isEmpty()) {
        PrintLine(stderr, QStringLiteral("Няма нови файлове за прилагане."));
        PrintEmptySummary(runOptions);
        return kExitNothingToDo;
    }
    return folder.ApplyRun(positions, runOptions);
}
