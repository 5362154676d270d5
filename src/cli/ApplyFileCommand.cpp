#include "CliCommands.h"

#include "CliSession.h"
#include "actualization/ActualizationNZOK.h"
#include "db/RunLock.h"
#include "foundation/Errors.h"
#include "foundation/PrintfFormat.h"
#include "updates/UpdateFileNames.h"

#include <QFileInfo>

#include <cstdio>

// "apply-file FILE": applies one update file as the single-file action of the
// main window does: the kind comes from the single-file classification, one
// engine applies it, and "OK!" ends a successful apply. The engine's messages
// are printed; an error goes to the error stream with exit code 1.
namespace {

void PrintLine(std::FILE *stream, const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stream);
}

} // namespace

int RunApplyFileCommand(const CliContext &context)
{
    if (context.args.size() != 1) {
        std::fputs("usage: kcentral-cli apply-file FILE\n", stderr);
        return 64;
    }
    const QString fileName = QFileInfo(context.args.first()).absoluteFilePath();
    CliSession session(context);
    if (!QFileInfo(fileName).isFile()) {
        PrintLine(stderr, FormatPrintf(QStringLiteral("Избраният файл не съществува!\r\n%s"), {fileName}));
        return 1;
    }
    if (!session.Connect())
        return 2;
    TActualizationNZOK engine(*session.db, *session.options, session.ui);
    QString error;
    try {
        const TRunLock runLock(*session.db);
        engine.ApplyFile(ClassifySingleFile(fileName), fileName);
    } catch (const EKCentralError &e) {
        error = e.message();
    }
    for (const QString &message : engine.Messages)
        PrintLine(stdout, message);
    if (!error.isEmpty()) {
        PrintLine(stderr, error);
        return 1;
    }
    PrintLine(stdout, QStringLiteral("OK!"));
    return 0;
}
