#include "CliUpdateFolder.h"

#include "foundation/Errors.h"
#include "foundation/ProcessLog.h"
#include "updates/DryRunLog.h"
#include "updates/RunSummary.h"
#include "updates/UpdateFolderListing.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

class ConsoleProcessLog : public IProcessLog
{
public:
    explicit ConsoleProcessLog(std::FILE *stream) : m_stream(stream) {}
    void AddLine(const QString &text) override
    {
        QString line = text;
        line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), m_stream);
        std::fflush(m_stream);
    }

private:
    std::FILE *m_stream;
};

} // namespace

CliUpdateFolder::CliUpdateFolder(const CliContext &context) : session(context), manager(*session.options, session.ui)
{}

CliUpdateFolder::~CliUpdateFolder() = default;

int CliUpdateFolder::Open(const QString &folder)
{
    // The decoder and the unpacker run in the program folder: a folder as typed would mean another place there.
    const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // The window lists the program folder for a folder that is gone; a typed name must not turn into another place.
    if (!QFileInfo(absolute).isDir()) {
        PrintLine(stderr, QStringLiteral("Папката %1 не съществува.").arg(absolute));
        return kExitFailed;
    }
    if (!session.Connect())
        return kExitNoDatabase;
    manager.DB = session.db.get();
    manager.ScanDir = absolute;
    return ListUpdateFolder(manager, list, *session.db, session.ui, false) ? kExitDone : kExitFailed;
}

int CliUpdateFolder::ApplyRun(const QList<int> &positions, const CliRunOptions &options)
{
    ConsoleProcessLog log(options.json ? stderr : stdout);
    TRunSummary summary;
    bool succeeded = false;
    try {
        succeeded = options.dryRun ? manager.DryRun(positions, log, summary) : manager.Apply(positions, log, &summary);
    } catch (const EKCentralError &e) {
        // the process log ends with the error; a dry run refused at its start logs nothing
        if (options.dryRun && summary.files.isEmpty())
            std::fputs((e.message() + QLatin1Char('\n')).toUtf8().constData(), stderr);
    }
    if (options.dryRun || options.formatGiven)
        PrintSummary(summary, options);
    // The text output ends as the log began: nothing was written (JSON keeps
    // the standard output to the summary alone; its log says it already).
    if (options.dryRun && !options.json && !summary.files.isEmpty())
        std::fputs((DryRunLastLine() + QLatin1Char('\n')).toUtf8().constData(), stdout);
    // Also after a failed run: its earlier files must not be offered again.
    if (!options.dryRun)
        ListUpdateFolder(manager, list, *session.db, session.ui, true);
    return succeeded ? kExitDone : kExitFailed;
}
