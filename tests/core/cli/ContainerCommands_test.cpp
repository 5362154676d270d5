#include "CliProgram.h"
#include "QtPrinters.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    WriteFileBytes(Path(QStringLiteral("празен")), QByteArray());
    const CliProgram::Result pack = cli.Run({QStringLiteral("pack"), Path(QStringLiteral("c.zip")),
                                             Path(QStringLiteral("ANZOKUPDATES.XML")), Path(QStringLiteral("празен"))});
    ASSERT_EQ(pack.exitCode, 0) << pack.err.toStdString();

    const CliProgram::Result unpack =
        cli.Run({QStringLiteral("unpack"), Path(QStringLiteral("c.zip")), Path(QStringLiteral("out"))});
    EXPECT_EQ(unpack.exitCode, 1); // the folder must exist
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("out")));
    const CliProgram::Result again =
        cli.Run({QStringLiteral("unpack"), Path(QStringLiteral("c.zip")), Path(QStringLiteral("out"))});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(ReadFileBytes(Path(QStringLiteral("out/ANZOKUPDATES.XML"))),
              ReadFileBytes(Path(QStringLiteral("ANZOKUPDATES.XML"))));
    EXPECT_TRUE(ReadFileBytes(Path(QStringLiteral("out/празен"))).isEmpty());
    EXPECT_EQ(QDir(Path(QStringLiteral("out"))).entryList(QDir::Files).size(), 2);
}

TEST_F(CliContainerTest, FaultsGoToTheErrorStreamWithExitCodeOne)
{
    WriteFileBytes(Path(QStringLiteral("short.zip")), QByteArray("\x01\x00", 2));
    const QList<QStringList> runs = {
        {QStringLiteral("unpack"), Path(QStringLiteral("missing.zip")), dir.path()},
        {QStringLiteral("unpack"), Path(QStringLiteral("short.zip")), dir.path()},
        {QStringLiteral("pack"), Path(QStringLiteral("c.zip")), Path(QStringLiteral("missing.txt"))},
    };
    for (const QStringList &args : runs) {
        const CliProgram::Result run = cli.Run(args);
        EXPECT_EQ(run.exitCode, 1) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(run.err.trimmed().isEmpty());
    }
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("c.zip"))));
    EXPECT_EQ(cli.Run({QStringLiteral("pack"), Path(QStringLiteral("c.zip"))}).exitCode, 64);
}

} // namespace
