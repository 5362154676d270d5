#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The built console program in a private program folder of its own (a hard
// link, else a copy, beside links to the decoder and the unpacker), so tests
// running side by side never share the files the program writes beside
// itself (decoded lists, copies of update files, its daily log).
class CliProgram
{
public:
    struct Result
    {
        int exitCode = -1;
        QString out;
        QString err;
    };

    CliProgram();

    QString AppDir() const { return m_dir.path(); }

    // Runs the program with `args`; `tempDir`, when given, becomes its TMPDIR,
    // and `workingDir` its current folder.
    Result Run(const QStringList &args, const QString &tempDir = {}, const QString &workingDir = {}) const;

private:
    QTemporaryDir m_dir;
};
