#include "CliCommands.h"

#include "CliSession.h"
#include "CliSummary.h"
#include "actualization/ActualizationNZOK.h"
#include "db/RunLock.h"
#include "foundation/Errors.h"
#include "foundation/PrintfFormat.h"
#include "updates/DryRun.h"
#include "updates/NZOKUpdateKind.h"
#include "updates/RunSummaryRecorder.h"
#include "updates/UpdateFileNames.h"

#include <QFileInfo>

#include <cstdio>
#include <optional>

// "apply-file FILE": applies one update file as the single-file action of the
// main window does: the kind comes from the single-file classification, one
// engine applies it, and "OK!" ends a successful apply. The engine's messages
// are printed; an error goes to the error stream with exit code 1.
// "--dry-run" applies it as a dry run (DryRun.h) and prints what it would
// raise ("--format text|json"); a real apply prints it when "--format" is given.
// A list that would cut its table is refused unless "--force" is given.
int RunApplyFileCommand(const CliContext &context)
{
    QStringList args = context.args;
    const bool force = args.removeAll(QStringLiteral("--force")) > 0;
    CliRunOptions runOptions;
    if (!runOptions.Take(args) || args.size() != 1) {
        std::fputs("usage: kcentral-cli apply-file FILE [--force] [--dry-run] [--format text|json]\n", stderr);
        return 64;
    }
    const QString fileName = QFileInfo(args.first()).absoluteFilePath();
    CliContext sessionContext = context;
    sessionContext.operatorToErrors = runOptions.json;
    sessionContext.force = force;
    CliSession session(sessionContext);
    if (!QFileInfo(fileName).isFile()) {
        PrintLine(stderr, FormatPrintf(QStringLiteral("Избраният файл не съществува!\r\n%s"), {fileName}));
        return 1;
    }
    if (!session.Connect())
        return 2;
    TActualizationNZOK engine(*session.db, *session.options, session.ui);
    const TNZOKUpdateKind kind = ClassifySingleFile(fileName);
    TRunSummary summary;
    summary.dryRun = runOptions.dryRun;
    QString error;
    try {
        const TRunLock runLock(*session.db);
        std::optional<TDryRun> dry;
        if (runOptions.dryRun)
            dry.emplace(*session.db, *session.options, QList<TNZOKUpdateKind>{kind});
        TRunSummaryRecorder recorder(*session.db, *session.options, summary);
        recorder.BeginFile(QFileInfo(fileName).fileName(), UpdateKindName(kind), kind);
        try {
            engine.ApplyFile(kind, fileName);
        } catch (const EKCentralError &e) {
            error = e.message();
        }
        recorder.EndFile(error);
        if (dry)
            session.db->CheckDryRunIntact();
    } catch (const EKCentralError &e) {
        error = e.message();
    }
    std::FILE *messages = runOptions.json ? stderr : stdout;
    for (const QString &message : engine.Messages)
        PrintLine(messages, message);
    if (runOptions.dryRun || runOptions.formatGiven)
        PrintSummary(summary, runOptions);
    if (!error.isEmpty()) {
        PrintLine(stderr, error);
        return 1;
    }
    PrintLine(messages, QStringLiteral("OK!"));
    return 0;
}
