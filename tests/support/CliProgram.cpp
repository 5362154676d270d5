/*
 * Places the built console program in a temporary folder of its own when constructed, and later
 * starts it from there as a child process. Run waits for the process to finish and packs its exit
 * code and both output streams into a Result. The folder lives as long as the CliProgram, so every
 * Run of one object shares the files the program leaves beside itself.
 */
#include "CliProgram.h"

#include "updates/OldFormatDecoder.h"
#include "updates/ZipPackages.h"

#include <QFile>
#include <QProcess>

#include <stdexcept>
#include <unistd.h>

namespace {

// The build folder's bin directory, with its closing slash, so tool names can be appended
// directly.
const QString kBuiltBin = QStringLiteral(KC_BINARY_DIR "/bin/");

} // namespace

CliProgram::CliProgram()
{
    const QString program = m_dir.path() + QStringLiteral("/kcentral-cli");
    // The program finds its folder through its own path: it must not be a symbolic link.
    if (::link(QFile::encodeName(kBuiltBin + QStringLiteral("kcentral-cli")).constData(),
               QFile::encodeName(program).constData()) != 0
        && !QFile::copy(kBuiltBin + QStringLiteral("kcentral-cli"), program))
        throw std::runtime_error("cannot place kcentral-cli in a private program folder");
    // QFile::link makes symbolic links, so the decoder and the unpacker stay the built ones while
    // the program itself is a hard link or a copy.
    for (QLatin1String tool : {kDecoderProgram, kUnpackerProgram})
        QFile::link(kBuiltBin + tool, m_dir.path() + QLatin1Char('/') + tool);
}

CliProgram::Result CliProgram::Run(const QStringList &args, const QString &tempDir, const QString &workingDir) const
{
    QProcess cli;
    if (!workingDir.isEmpty())
        cli.setWorkingDirectory(workingDir);
    // The environment is replaced only when a temporary folder is given; it starts from the system
    // environment, so every other variable still reaches the program.
    if (!tempDir.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), tempDir);
        cli.setProcessEnvironment(environment);
    }
    cli.start(m_dir.path() + QStringLiteral("/kcentral-cli"), args);
    // Waits at most two minutes; on a timeout the default Result is returned, with exit code -1
    // and empty outputs.
    if (!cli.waitForFinished(120000))
        return {};
    // A crash also gives -1, but it keeps whatever output was captured.
    return {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1,
            QString::fromUtf8(cli.readAllStandardOutput()), QString::fromUtf8(cli.readAllStandardError())};
}
