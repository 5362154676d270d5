/*
 * Checks RunAndWait, which splits a command line at spaces, with double quotes grouping words. It
 * starts the program without a shell, in the given folder or the current one, and waits for it. It
 * returns the exit code, 128 plus the signal number after a signal, or -1 when the program cannot
 * start.
 */
#include "foundation/ProcessUtils.h"
#include "QtPrinters.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ExitCase
{
    const char *commandLine;
    int exitCode;
};

TEST(RunAndWaitTest, ReturnsTheExitCodeAndNeverZeroForAFailure)
{
    const ExitCase cases[] = {
        {"/bin/true", 0},
        {"/bin/false", 1},
        {"/bin/sh -c \"exit 42\"", 42},
        {"/bin/sh -c \"kill -SEGV $$\"", 128 + 11}, // a crash
        {"/bin/sh -c \"kill -KILL $$\"", 128 + 9},
        {"/nonexistent/program.exe", -1},
        {"", -1},
    };
    // Each failure is labelled with its command line.
    for (const ExitCase &c : cases)
        EXPECT_EQ(RunAndWait(QLatin1String(c.commandLine), false, QString()), c.exitCode) << c.commandLine;
}

TEST(RunAndWaitTest, RunsInTheWorkFolderOrTheCurrentOne)
{
    QTemporaryDir dir;
    ASSERT_EQ(RunAndWait(QStringLiteral("/bin/sh -c \"pwd > where.txt\""), false, dir.path()), 0);
    // pwd prints the resolved path, so the folder is compared in its canonical form.
    EXPECT_EQ(ReadFileBytes(dir.path() + QStringLiteral("/where.txt")).trimmed(),
              QFile::encodeName(QDir(dir.path()).canonicalPath()));

    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // With true and an empty folder, the child runs in the process's current folder.
    const int code = RunAndWait(QStringLiteral("/bin/sh -c \"pwd > current.txt\""), true, QString());
    // The old folder is restored before the assertion, so a failure does not leave the test
    // process in the temporary folder.
    QDir::setCurrent(old);
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(QFileInfo::exists(dir.path() + QStringLiteral("/current.txt")));

    // A missing work folder counts as a failure to start.
    EXPECT_EQ(RunAndWait(QStringLiteral("/bin/true"), false, dir.path() + QStringLiteral("/missing")), -1);
}

TEST(RunAndWaitTest, QuotesGroupArgumentsAndNoShellExpandsAnything)
{
    QTemporaryDir dir;
    WriteFileBytes(dir.path() + QStringLiteral("/args.sh"), "printf '%s|' \"$@\" > args.txt\n");
    // The script writes each argument followed by "|". "*.zip" and "$HOME" arrive unchanged, so
    // nothing expanded them.
    ASSERT_EQ(RunAndWait(QStringLiteral("/bin/sh args.sh \"a b\" *.zip $HOME"), false, dir.path()), 0);
    EXPECT_EQ(ReadFileBytes(dir.path() + QStringLiteral("/args.txt")), QByteArray("a b|*.zip|$HOME|"));
}

// The unpacker's own command line: it expands "*.zip" itself in its work folder.
TEST(RunAndWaitTest, RunsTheExternalUnpacker)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/7zz")))
        GTEST_SKIP() << "7-Zip (7zz) is not installed";
    QTemporaryDir dir;
    WriteFileBytes(dir.path() + QStringLiteral("/DRUGS-15-03-2011.NDU"), "data");
    ASSERT_EQ(RunAndWait(QStringLiteral("/usr/bin/7zz a -tzip pack.zip DRUGS-15-03-2011.NDU"), false, dir.path()), 0);
    // Removing the packed file means only extraction can bring it back.
    ASSERT_TRUE(QFile::remove(dir.path() + QStringLiteral("/DRUGS-15-03-2011.NDU")));

    EXPECT_EQ(RunAndWait(QStringLiteral("/usr/bin/7zz e -tzip -y *.zip"), false, dir.path()), 0);
    EXPECT_EQ(ReadFileBytes(dir.path() + QStringLiteral("/DRUGS-15-03-2011.NDU")), QByteArray("data"));
    // A missing archive must give a non-zero code.
    EXPECT_NE(RunAndWait(QStringLiteral("/usr/bin/7zz e -tzip -y missing.zip"), false, dir.path()), 0);
}

} // namespace
