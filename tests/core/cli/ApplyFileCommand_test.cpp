/*
 * Tests the console's "apply-file" command end to end. Each test writes one file into the test
 * database's application folder, runs the program with the database's INI, and checks the exit
 * code, standard output, error stream and the rows left in ACTION_REQUEST and NZOK_UPDATE_FIX. The
 * fixture's options put the script folder below the application folder, so the script a run writes
 * can be read back. The cases cover a fix package, refusals (wrong extension, missing file, held
 * run lock, cut list), a rights list and a dry-run preview.
 */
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
        // The script folder has no trailing slash; a run's script lands in AppDir/scripts as
        // my_<request ID>.sql, which the fix package test reads back.
        database.MakeOptions(QStringLiteral("SQLCmdFilesFolder=%1/scripts\r\n").arg(database.AppDir())).reset();
    }

    // Runs "apply-file" on `name` (a file of the test's folder); answers exit code, output and errors.
    std::tuple<int, QString, QString> Apply(const QString &name)
    {
        // The path is absolute, built from the application folder, so the run does not depend on a
        // working directory.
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
    // The package's name and its fix_index from the header (2) make one row, so CONCAT gives
    // "fix.FXC 2".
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

    // A missing file fails before anything is queued: ACTION_REQUEST stays empty after both failed
    // runs.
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
    // The message may go to either stream, so both are searched; the run still ends with "OK!".
    EXPECT_TRUE((out + err).contains(QStringLiteral("Актуализация на лицата с нарушени здравно осигурителни права!")));
    EXPECT_TRUE(out.endsWith(QStringLiteral("OK!\n")));
}

// A run of another desk holds the database's run lock: the single file is refused and nothing is applied.
TEST_F(CliApplyFileTest, ARunOfAnotherDeskRefusesTheFile)
{
    WriteFileBytes(database.AppDir() + QStringLiteral("/fix.FXC"),
                   "<nzok_update_date>15.03.2011</nzok_update_date><fix_index>2</fix_index>UPDATE X SET Y = 1;");
    // The lock lives to the end of the test, so it is held for the whole Apply call.
    const TRunLock otherDesk(*db);
    const auto [code, out, err] = Apply(QStringLiteral("fix.FXC"));
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(err.endsWith(TRunLock::HeldMessage() + QLatin1Char('\n'))) << err.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("OK!")));
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST")).toInt(), 0);
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM NZOK_UPDATE_FIX")).toInt(), 0);
}

// A cut list (2 links against 10 in the central table) is refused without
// "--force", previewed by a dry run with both counts, and applied with "--force".
TEST_F(CliApplyFileTest, ACutListNeedsForce)
{
    // seq_1_to_10 gives 10 links, X1 to X10 under 'A00'; the list below has only X1 and X2, so 2
    // against 10, which the preview calls under half.
    db->ExecSQL(QStringLiteral("INSERT INTO DRUG_DISEASE (ID, MKB, NZOK_CODE) SELECT seq, 'A00', CONCAT('X', seq) FROM "
                               "seq_1_to_10"));
    WriteFileBytes(database.AppDir() + QStringLiteral("/DRUG-MKB-15-03-2011.IDL"), "X1|A00\r\nX2|A00\r\n");
    const QString file = database.AppDir() + QStringLiteral("/DRUG-MKB-15-03-2011.IDL");
    const QString refusal = QStringLiteral("Файлът не е приложен: списъкът съдържа 2 записа, а таблицата DRUG_DISEASE в "
                                           "централната база има сега 10 активни реда");
    // Options go between the command and the file, so the three runs differ only in their flags.
    auto run = [&](const QStringList &options) {
        return cli.Run(QStringList{QStringLiteral("--config"), ini, QStringLiteral("apply-file")} + options
                       + QStringList{file});
    };
    const CliProgram::Result refused = run({});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(refusal)) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--force"))) << refused.err.toStdString();
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST")).toInt(), 0);

    // The dry run succeeds despite the cut, shows both counts and queues no request.
    const CliProgram::Result preview = run({QStringLiteral("--dry-run")});
    EXPECT_EQ(preview.exitCode, 0) << preview.err.toStdString();
    EXPECT_TRUE(preview.out.contains(QStringLiteral("Записи в списъка: 2; активни редове в DRUG_DISEASE преди файла: 10 "
                                                    "(под половината")))
        << preview.out.toStdString();
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST")).toInt(), 0);

    // With "--force" the same file is applied and queues at least one request.
    const CliProgram::Result forced = run({QStringLiteral("--force")});
    EXPECT_EQ(forced.exitCode, 0) << forced.err.toStdString();
    EXPECT_GT(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST")).toInt(), 0);
}
