#include "CliProgram.h"
#include "QtPrinters.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "db/RunLock.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class CliApplyFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = database.Connect(); // writes an INI of its own: the test's INI comes after it
        ini = database.AppDir() + QStringLiteral("/kcentral_config.ini");
        database.MakeOptions(QStringLiteral("SQLCmdFilesFolder=%1/scripts\r\n").arg(database.AppDir())).reset();
    }

    // Runs "apply-file" on `name` (a file of the test's folder); answers exit code, output and errors.
    std::tuple<int, QString, QString> Apply(const QString &name)
    {
        const CliProgram::Result run = cli.Run(
            {QStringLiteral("--config"), ini, QStringLiteral("apply-file"), database.AppDir() + QLatin1Char('/') + name});
        return {run.exitCode, run.out, run.err};
    }

    TestDatabase database;
    CliProgram cli;
    QString ini;
    std::unique_ptr<TDMBase> db;
};

} // namespace

TEST_F(CliApplyFileTest, AFixPackageIsAppliedAsASingleFile)
{
    WriteFileBytes(database.AppDir() + QStringLiteral("/fix.FXC"),
                   "<nzok_update_date>15.03.2011</nzok_update_date><fix_index>2</fix_index>UPDATE X SET Y = 1;");
    const auto [code, out, err] = Apply(QStringLiteral("fix.FXC"));
    EXPECT_EQ(code, 0) << err.toStdString();
    EXPECT_EQ(out, QStringLiteral("OK!\n"));
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT CONCAT(FILE_NAME, ' ', FIX_INDEX) FROM NZOK_UPDATE_FIX")).toString(),
              QStringLiteral("fix.FXC 2"));
    const int request = db->GetValue(QStringLiteral("SELECT MAX(ID) FROM ACTION_REQUEST")).toInt();
    EXPECT_EQ(ReadFileBytes(database.AppDir() + QStringLiteral("/scripts/my_%1.sql").arg(request)),
              QByteArray(" /*stmt_lim*/"));
}

TEST_F(CliApplyFileTest, ErrorsGoToTheErrorStream)
{
    // ".FIX" is no fix package for the single-file classification.
    WriteFileBytes(database.AppDir() + QStringLiteral("/fix.FIX"), "<fix_index>1</fix_index>");
    const auto [code, out, err] = Apply(QStringLiteral("fix.FIX"));
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(err.contains(QStringLiteral("fix.FIX"))) << err.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("OK!")));

    const auto [missingCode, missingOut, missingErr] = Apply(QStringLiteral("none.FXC"));
    EXPECT_EQ(missingCode, 1);
    EXPECT_TRUE(missingErr.startsWith(QStringLiteral("Избраният файл не съществува!\r\n"))) << missingErr.toStdString();
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST")).toInt(), 0);
}

TEST_F(CliApplyFileTest, AListOfInsuredRightsOnlyShowsItsMessage)
{
    WriteFileBytes(database.AppDir() + QStringLiteral("/rights.txt"), "x");
    const auto [code, out, err] = Apply(QStringLiteral("rights.txt"));
    EXPECT_EQ(code, 0) << err.toStdString();
    EXPECT_TRUE((out + err).contains(QStringLiteral("Актуализация на лицата с нарушени здравно осигурителни права!")));
    EXPECT_TRUE(out.endsWith(QStringLiteral("OK!\n")));
}

// A run of another desk holds the database's run lock: the single file is refused and nothing is applied.
TEST_F(CliApplyFileTest, ARunOfAnotherDeskRefusesTheFile)
{
    WriteFileBytes(database.AppDir() + QStringLiteral("/fix.FXC"),
                   "<nzok_update_date>15.03.2011</nzok_update_date><fix_index>2</fix_index>UPDATE X SET Y = 1;");
    const TRunLock otherDesk(*db);
    const auto [code, out, err] = Apply(QStringLiteral("fix.FXC"));
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(err.endsWith(TRunLock::HeldMessage() + QLatin1Char('\n'))) << err.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("OK!")));
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST")).toInt(), 0);
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM NZOK_UPDATE_FIX")).toInt(), 0);
}
