/*
 * Tests the "pack" and "unpack" commands on files in a temporary folder. A container made from a
 * small XML file and an empty file unpacks to the same bytes in a nested target folder that the
 * command creates. The unpacked files get the permissions the current umask gives new files.
 * Unreadable or missing inputs end with exit code 1 and a Bulgarian message, with no partial
 * container left behind, and "pack" given only the container path is a usage error, 64.
 */
#include "CliProgram.h"
#include "QtPrinters.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class CliContainerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }

    QTemporaryDir dir;
    CliProgram cli;
};

TEST_F(CliContainerTest, PackedFilesUnpackAsTheyWere)
{
    WriteFileBytes(Path(QStringLiteral("ANZOKUPDATES.XML")), "<update_file><fix_index>0</fix_index></update_file>");
    // The empty file checks that a zero-length entry survives the round trip and is written rather
    // than skipped.
    WriteFileBytes(Path(QStringLiteral("празен")), QByteArray());
    const CliProgram::Result pack = cli.Run({QStringLiteral("pack"), Path(QStringLiteral("c.zip")),
                                             Path(QStringLiteral("ANZOKUPDATES.XML")), Path(QStringLiteral("празен"))});
    ASSERT_EQ(pack.exitCode, 0) << pack.err.toStdString();

    // The target folder is made with its parents; the files get the modes of any new file.
    const CliProgram::Result unpack =
        cli.Run({QStringLiteral("unpack"), Path(QStringLiteral("c.zip")), Path(QStringLiteral("out/deeper"))});
    ASSERT_EQ(unpack.exitCode, 0) << unpack.err.toStdString();
    EXPECT_EQ(ReadFileBytes(Path(QStringLiteral("out/deeper/ANZOKUPDATES.XML"))),
              ReadFileBytes(Path(QStringLiteral("ANZOKUPDATES.XML"))));
    EXPECT_TRUE(ReadFileBytes(Path(QStringLiteral("out/deeper/празен"))).isEmpty());
    // Exactly two files, so unpacking adds nothing besides the two packed entries.
    EXPECT_EQ(QDir(Path(QStringLiteral("out/deeper"))).entryList(QDir::Files).size(), 2);
    // The umask can only be read by setting it, so it is set to 0 and restored on the next line
    // before anything else creates files.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat info{};
    ASSERT_EQ(::stat(QFile::encodeName(Path(QStringLiteral("out/deeper/ANZOKUPDATES.XML"))).constData(), &info), 0);
    // For example, with umask 022 the expected permission bits are 0666 & ~022, which is 0644.
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST_F(CliContainerTest, FaultsGoToTheErrorStreamWithExitCodeOne)
{
    // Two bytes are far too short to be a zip archive, so "unpack" must fail while reading it.
    WriteFileBytes(Path(QStringLiteral("short.zip")), QByteArray("\x01\x00", 2));
    // A missing container, a truncated container, and a "pack" run with a missing input file.
    const QList<QStringList> runs = {
        {QStringLiteral("unpack"), Path(QStringLiteral("missing.zip")), dir.path()},
        {QStringLiteral("unpack"), Path(QStringLiteral("short.zip")), dir.path()},
        {QStringLiteral("pack"), Path(QStringLiteral("c.zip")), Path(QStringLiteral("missing.txt"))},
    };
    for (const QStringList &args : runs) {
        const CliProgram::Result run = cli.Run(args);
        EXPECT_EQ(run.exitCode, 1) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(run.err.trimmed().isEmpty());
        // The English system error text must not reach the user; the test below looks for the
        // Bulgarian wording instead.
        EXPECT_FALSE(run.err.contains(QStringLiteral("No such file"))) << run.err.toStdString();
    }
    // The failed "pack" run must not leave a partial container behind.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("c.zip"))));
    EXPECT_TRUE(cli.Run(runs.back()).err.contains(QStringLiteral("няма такъв файл или папка")));
    // "pack" with a container but no inputs is wrong usage, not a failure, so the code is 64.
    EXPECT_EQ(cli.Run({QStringLiteral("pack"), Path(QStringLiteral("c.zip"))}).exitCode, 64);
}

} // namespace
