/*
 * Places the built demo-chain program in a temporary folder of its own and runs it there,
 * capturing its exit code and output.
 */
#include "DemoChainProgram.h"

#include <QFile>
#include <QProcess>

#include <stdexcept>
#include <unistd.h>

DemoChainProgram::DemoChainProgram()
{
    const QString built = QStringLiteral(KC_BINARY_DIR "/bin/kcentral-demo-chain");
    // A hard link is tried first; if it fails, a copy is made, and if both fail, construction
    // throws.
    if (::link(QFile::encodeName(built).constData(), QFile::encodeName(Path()).constData()) != 0
        && !QFile::copy(built, Path()))
        throw std::runtime_error("cannot place kcentral-demo-chain in a private program folder");
}

QString DemoChainProgram::Path() const
{
    return m_dir.path() + QStringLiteral("/kcentral-demo-chain");
}

DemoChainProgram::Result DemoChainProgram::Run(const QStringList &args) const
{
    QProcess chain;
    chain.start(Path(), args);
    // Waits at most five minutes; on a timeout, the default Result has exit code -1.
    if (!chain.waitForFinished(300000))
        return {};
    return {chain.exitStatus() == QProcess::NormalExit ? chain.exitCode() : -1,
            QString::fromUtf8(chain.readAllStandardOutput()), QString::fromUtf8(chain.readAllStandardError())};
}
