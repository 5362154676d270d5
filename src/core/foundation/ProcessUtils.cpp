/*
 * Runs a command line as a process without a shell and waits for it, mapping a start failure to -1
 * and a crash to 128 plus the exit code.
 */
#include "ProcessUtils.h"

#include <QProcess>

int RunAndWait(const QString &commandLine, bool showWindow, const QString &workFolder)
{
    QStringList arguments = QProcess::splitCommand(commandLine);
    // An empty or blank command line returns -1 without starting anything.
    if (arguments.isEmpty())
        return -1;
    QProcess process;
    process.setProgram(arguments.takeFirst());
    process.setArguments(arguments);
    if (!workFolder.isEmpty())
        process.setWorkingDirectory(workFolder);
    // No input, so a child that reads input sees end of file instead of waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    if (showWindow) {
        process.setProcessChannelMode(QProcess::ForwardedChannels);
    } else {
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    }
    process.start();
    if (!process.waitForStarted(-1))
        return -1;
    process.waitForFinished(-1);
    if (process.exitStatus() == QProcess::CrashExit)
        return 128 + process.exitCode();
    return process.exitCode();
}
