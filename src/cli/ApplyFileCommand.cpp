#include "CliCommands.h"

#include "CliSession.h"
#include "CliSummary.h"
#include "actualization/ActualizationNZOK.h"
#include "db/RunLock.h"
#include "foundation/Errors.h"
#include "foundation/PrintfFormat.h"
#include "updates/DryRun.h"
#include "updates/DryRunLog.h"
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
// A ".FIX" is refused with a word on how a fix package is applied alone. A
// list that would cut its table is refused unless "--force" is given.
int RunApplyFileCommand(const CliContext &context)
{
    const bool force = context.Has(QStringLiteral("--force"));
    CliRunOptions runOptions;
    if (!runOptions.Take(context))
        return WrongUse(context, QStringLiteral("--format: text или json."));
    const QString fileName = QFileInfo(context.args.first()).absoluteFilePath();
    if (!QFileInfo(fileName).isFile()) {
        PrintLine(stderr, FormatPrintf(QStringLiteral("Избраният файл не съществува!\r\n%s"), {fileName}));
        return kExitFailed;
    }
    // A ".FIX" is a fix package only inside a folder; alone it would be refused as an unknown kind.
    if (FileExtensionOf(fileName).compare(QLatin1String(".FIX"), Qt::CaseInsensitive) == 0) {
        PrintLine(stderr, QStringLiteral("%1 е добавка от папка. Добавка се прилага самостоятелно като файл с "
                                         "разширение „.FXC“: копирайте я с това разширение и приложете копието.")
                              .arg(FileNameOf(fileName)));
        return kExitFailed;
    }
    CliContext sessionContext = context;
    sessionContext.operatorToErrors = runOptions.json;
    sessionContext.force = force;
    CliSession session(sessionContext);
    if (!session.Connect())
        return kExitNoDatabase;
    std::FILE *messages = runOptions.json ? stderr : stdout;
    if (runOptions.dryRun)
        PrintLine(messages, DryRunFirstLine()); // before the engine's first status line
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
    for (const QString &message : engine.Messages)
        PrintLine(messages, message);
    if (runOptions.dryRun || runOptions.formatGiven)
        PrintSummary(summary, runOptions);
    if (!error.isEmpty())
        PrintLine(stderr, error);
    else
        PrintLine(messages, QStringLiteral("OK!"));
    if (runOptions.dryRun)
        PrintLine(messages, DryRunLastLine());
    return error.isEmpty() ? kExitDone : kExitFailed;
}
