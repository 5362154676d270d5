/*
 * Drives the console program's scan command against a temporary folder and checks what it prints.
 * On success that is a tab-separated list of update files in apply order on standard output;
 * otherwise it is a message on standard error with a nonzero exit code. The fixture connects a
 * test database, points the update folder below its own temporary directory and creates an empty
 * scan folder. Each test fills that folder, then calls Scan, which runs the program on the
 * fixture's INI and returns its exit code and both output streams.
 */
#include "CliProgram.h"
#include "QtPrinters.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "UpdateTestApp.h"
#include "updates/UpdateFileNames.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The exit code and the two output streams of one scan run, as CliProgram::Result gives them.
struct ScanRun
{
    int exitCode;
    QString out;
    QString err;
};

class CliScanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = database.Connect(); // writes an INI of its own: the test's INI comes after it
        // The returned options object is not kept: the runs get the update folder through the INI
        // that --config names.
        database.MakeOptions(QStringLiteral("NZOKUpdatesDir=%1/updates/\r\n").arg(m_dir.path())).reset();
        m_ini = database.AppDir() + QStringLiteral("/kcentral_config.ini");
        // The name holds a space, so each run also shows that a folder with a space reaches the
        // command as one argument.
        folder = m_dir.path() + QStringLiteral("/scan folder");
        QDir().mkpath(folder);
    }

    // The second argument to Run is the place for the program's temporary folders.
    ScanRun Scan(const QString &scanFolder)
    {
        // Its temporary folders go below the test's folder and away with it.
        const CliProgram::Result run =
            cli.Run({QStringLiteral("--config"), m_ini, QStringLiteral("scan"), scanFolder}, m_dir.path());
        return {run.exitCode, run.out, run.err};
    }

    QString folder;
    QString Root() const { return m_dir.path(); }
    QString Ini() const { return m_ini; }
    TestDatabase database;
    CliProgram cli;
    std::unique_ptr<TDMBase> db;

private:
    QTemporaryDir m_dir;
    QString m_ini;
};

TEST_F(CliScanTest, PrintsTheListInApplyOrder)
{
    // The recorded date of the last drugs update equals the date in the DRUGS file name, and the
    // file is still listed, as the third expected line shows.
    db->SetEnvVar(QStringLiteral("NZOKLastUpdateDrugs"), QStringLiteral("15.03.2011"));
    WriteFileBytes(folder + QStringLiteral("/DRUGS-15-03-2011.NDU"), "d");
    WriteFileBytes(folder + QStringLiteral("/PRESC.DPU"), "p");
    WriteFileBytes(folder + QStringLiteral("/UPD.FIX"),
                   "<nzok_update_date>15.03.2011</nzok_update_date><fix_index>2</fix_index>");
    // The zip holds one file; the scan lists it from the folder it was unpacked into, not from the
    // scan folder.
    UpdateTestApp::MakeZip(folder + QStringLiteral("/p.zip"), {{QStringLiteral("MKBPHARM-01-03-2011.NIU"), "m"}});

    const ScanRun run = Scan(folder);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Each line has nine tab-separated fields: a kind letter, the place in the apply order, a
    // number, a description, the date, a field that is 1 only for the zipped entry, the fix index
    // (-1 when there is none), the file name and the full path.
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << run.out.toStdString();
    // section with index 8 keeps the ninth field onward, the unpacked file's full path; path()
    // strips the file name, and the slash is added back so the folder joins with the file name
    // below.
    const QString unzipped = QFileInfo(lines.at(1).section(QLatin1Char('\t'), 8)).path() + QLatin1Char('/');
    // The unpack folder lies below the test's temporary directory, the place Scan hands the
    // program for its temporary folders.
    EXPECT_TRUE(unzipped.startsWith(Root() + QStringLiteral("/kcentral-"))) << unzipped.toStdString();
    EXPECT_TRUE(FileNameOf(unzipped.chopped(1)).startsWith(QStringLiteral("nu_"))) << unzipped.toStdString();
    const QString s = folder + QLatin1Char('/');
    // The order is not the folder's: PRESC.DPU without a date first, then the zipped list of
    // 01.03.2011, then the DRUGS list and the fix, both of 15.03.2011. The fix's seventh field, 2,
    // is the fix_index written in UPD.FIX.
    EXPECT_EQ(lines, QStringList({
                         QStringLiteral("O\t0\t11\tвръзки лекарство-тип рецепта\t\t0\t-1\tPRESC.DPU\t") + s + QStringLiteral("PRESC.DPU"),
                         QStringLiteral("Z\t1\t13\tном. заболявания\t01.03.2011\t1\t-1\tMKBPHARM-01-03-2011.NIU\t") + unzipped +
                             QStringLiteral("MKBPHARM-01-03-2011.NIU"),
                         QStringLiteral("O\t2\t9\tном. лекарства\t15.03.2011\t0\t-1\tDRUGS-15-03-2011.NDU\t") + s +
                             QStringLiteral("DRUGS-15-03-2011.NDU"),
                         QStringLiteral("O\t3\t7\tдобавка от екипа на Корвел Зенит 2\t15.03.2011\t0\t2\tUPD.FIX\t") + s +
                             QStringLiteral("UPD.FIX"),
                     }));
}

TEST_F(CliScanTest, AnEmptyFolderPrintsTheMessage)
{
    // A file with no update extension is ignored, so the folder has nothing to apply.
    WriteFileBytes(folder + QStringLiteral("/readme.txt"), "r");
    const ScanRun run = Scan(folder);
    EXPECT_EQ(run.exitCode, 3); // nothing to do
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Директорията не съдържа актуализационни файлове!"))) << run.err.toStdString();
}

TEST_F(CliScanTest, AReadErrorIsPrintedAndNothingIsListed)
{
    WriteFileBytes(folder + QStringLiteral("/DRUGS-15-03-2011.NDU"), "d");
    // The 31st of February is no date, so reading the fix fails; the valid DRUGS file beside it is
    // not printed either.
    WriteFileBytes(folder + QStringLiteral("/BAD.FIX"), "<nzok_update_date>31.02.2011</nzok_update_date>");
    const ScanRun run = Scan(folder);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("31.02.2011"))) << run.err.toStdString();
}

// The folder is not listed while system-operation requests are pending.
TEST_F(CliScanTest, PendingSystemRequestsRefuseTheListing)
{
    WriteFileBytes(folder + QStringLiteral("/DRUGS-15-03-2011.NDU"), "d");
    // Two unprocessed requests with NOM_ID 6; the refusal message below counts them.
    db->ExecSQL(QStringLiteral("INSERT INTO ACTION_REQUEST (NOM_ID, ACTION_ID, IS_PROCESSED) VALUES (6, 1, 'F'), (6, 2, 'F')"));
    const ScanRun run = Scan(folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Съществуват 2 неприключени системни заявки.\r\n"
                                                "Моля, изчакайте обработката да приключи!")))
        << run.err.toStdString();
}

// Folders as a new user types them: relative to the current folder, also
// for the decoder that runs in the program folder, and for the INI.
TEST_F(CliScanTest, RelativeFoldersAreTakenFromTheCurrentFolder)
{
    // A file in the old format, which the output below lists with kind N.
    UpdateTestApp::EncodeOldFormat("01.03.2011\tx\r\n", folder + QStringLiteral("/MKB.NIU"));
    QFile::copy(Ini(), Root() + QStringLiteral("/relative.ini"));
    // The third argument is the folder taken as current, so both "relative.ini" and "./scan
    // folder" are resolved against Root(); the printed path comes out full, without "./".
    const CliProgram::Result run = cli.Run(
        {QStringLiteral("--config"), QStringLiteral("relative.ini"), QStringLiteral("scan"), QStringLiteral("./scan folder")},
        Root(), Root());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("N\t0\t2\tном. заболявания\t01.03.2011\t0\t-1\tMKB.NIU\t") + folder +
                           QStringLiteral("/MKB.NIU\n"));
}

} // namespace
