#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The built kcentral-demo-chain in a private program folder of its own (a
// hard link, else a copy), so its daily log stays the test's.
class DemoChainProgram
{
public:
    struct Result
    {
        int exitCode = -1;
        QString out;
        QString err;
    };

    DemoChainProgram();

    // Runs the program with `args` and waits for it.
    Result Run(const QStringList &args) const;
    QString Path() const;

private:
    QTemporaryDir m_dir;
};
