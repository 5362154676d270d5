/*
 * Tests the "history" subcommands against a test database. "periods" prints the recorded periods
 * and their count, "list" shows the containers in a folder with an N or O mark, "apply" applies
 * containers and reports each, and "fetch" downloads the listed containers from a local server and
 * can apply them. SetUp connects, prepares the history chain, writes the INI with a scripts folder
 * and creates the folder the containers go in. Each run goes through History with that INI and the
 * temporary folder.
 */
#include "CliProgram.h"
#include "HistoryServerSite.h"
#include "HistoryTestData.h"
#include "QtPrinters.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "history/HistoryPeriods.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CliHistoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = database.Connect();
        PrepareHistoryChain(*db);
        ini = database.AppDir() + QStringLiteral("/kcentral_config.ini");
        // The INI is written after Connect, so the file the console reads holds this scripts
        // folder.
        database.MakeOptions(QStringLiteral("SQLCmdFilesFolder=%1/scripts\r\n").arg(database.AppDir())).reset();
        folder = database.AppDir() + QStringLiteral("/history");
        QDir().mkpath(folder);
    }
    CliProgram::Result History(const QStringList &args)
    {
        // The subcommand and its arguments follow "history", and the temporary folder is passed to
        // Run as its folder argument.
        return cli.Run(QStringList{QStringLiteral("--config"), ini, QStringLiteral("history")} + args, temp.path());
    }

    TestDatabase database;
    CliProgram cli;
    QTemporaryDir temp;
    QString ini;
    QString folder;
    std::unique_ptr<TDMBase> db;
};

} // namespace

TEST_F(CliHistoryTest, PeriodsListAndApply)
{
    CliProgram::Result run = History({QStringLiteral("periods")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Nothing has been recorded yet, so only the count line is printed.
    EXPECT_EQ(run.out, QStringLiteral("Брой периоди: 0\n"));

    WriteFileBytes(folder + QStringLiteral("/16012009_31012009.nhfz.zip"),
                   HistoryDiseaseContainer(QDate(2009, 1, 16), QDate(2009, 1, 31)));
    // The file name does not need to hold the dates: "jan.nhfz.zip" is listed with the period
    // taken from its contents.
    WriteFileBytes(folder + QStringLiteral("/jan.nhfz.zip"), HistoryDiseaseContainer(QDate(2009, 1, 1), QDate(2009, 1, 15)));
    // Recording Jan 1 to 15 as applied makes the list mark "jan.nhfz.zip" with O, while the second
    // half of January, not recorded, gets N.
    RecordPeriod(*db, QDate(2009, 1, 1), QDate(2009, 1, 15));
    run = History({QStringLiteral("list"), folder});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("N  16.01.2009  31.01.2009  16012009_31012009.nhfz.zip\n"
                                      "O  01.01.2009  15.01.2009  jan.nhfz.zip\n"));

    run = History({QStringLiteral("apply"), folder + QStringLiteral("/16012009_31012009.nhfz.zip")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral(" -> Прилагане на файл 16012009_31012009.nhfz.zip...\n"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("> Прилагане на файл 1 от 1\n"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith(QStringLiteral(" -> Процесът завърши успешно.\n"))) << run.out.toStdString();
    // Applying one container leaves exactly one row in ACTION_REQUEST.
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST")).toInt(), 1);

    run = History({QStringLiteral("periods")});
    // The periods are printed oldest first, one per line, and the count comes last.
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("01.01.2009  15.01.2009  "))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("\n16.01.2009  31.01.2009  "))) << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("Брой периоди: 2\n"))) << run.out.toStdString();
}

TEST_F(CliHistoryTest, AnyContainerWithErrorsGivesExitCode1)
{
    WriteFileBytes(folder + QStringLiteral("/good.nhfz.zip"), HistoryDiseaseContainer(QDate(2009, 1, 1), QDate(2009, 1, 15)));
    WriteFileBytes(folder + QStringLiteral("/bad.nhfz.zip"), "not a container");
    // The broken container comes first, so the good one must still be applied after it fails.
    const CliProgram::Result run = History(
        {QStringLiteral("apply"), folder + QStringLiteral("/bad.nhfz.zip"), folder + QStringLiteral("/good.nhfz.zip")});
    // A single failing container makes the exit code 1 for the whole run; each container gets its
    // own closing line.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out.count(QStringLiteral("Процесът завърши с грешки.")), 1) << run.out.toStdString();
    EXPECT_EQ(run.out.count(QStringLiteral("Процесът завърши успешно.")), 1) << run.out.toStdString();

    // The scripts folder holds no history containers, so there is nothing to list: exit code 3.
    const CliProgram::Result empty = History({QStringLiteral("list"), database.AppDir() + QStringLiteral("/scripts")});
    EXPECT_EQ(empty.exitCode, 3); // nothing to list
    EXPECT_EQ(empty.err, QStringLiteral("Директорията не съдържа информация за история на актуализациите!\n"));

    const QString gone = database.AppDir() + QStringLiteral("/няма");
    const CliProgram::Result missing = History({QStringLiteral("list"), gone});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, QStringLiteral("Папката %1 не съществува.\n").arg(gone));
}

TEST_F(CliHistoryTest, FetchDownloadsPlainNamesOnlyAndAppliesInStartDateOrder)
{
    // Each site serves the containers and their list for this test only.
    HistoryServerSite site;
    db->SetEnvVar(QStringLiteral("TarnaHttpMFolderPath"), site.Base());
    const QDate jan1(2009, 1, 1), jan15(2009, 1, 15), jan16(2009, 1, 16), jan31(2009, 1, 31);
    // The list is out of start-date order (b before a) and has an entry whose name climbs out of
    // the folder with "..".
    site.PublishList({{jan16, jan31, QStringLiteral("b.nhfz.zip")},
                      {QDate(2009, 2, 1), QDate(2009, 2, 15), QStringLiteral("../escape.nhfz.zip")},
                      {jan1, jan15, QStringLiteral("a.nhfz.zip")}});
    site.Put(QStringLiteral("a.nhfz.zip"), HistoryDiseaseContainer(jan1, jan15));
    site.Put(QStringLiteral("b.nhfz.zip"), HistoryDiseaseContainer(jan16, jan31));
    // A real file sits one level above the site folder, so a request that resolved ".." would find
    // it and succeed.
    WriteFileBytes(site.Folder() + QStringLiteral("../escape.nhfz.zip"), HistoryDiseaseContainer(jan1, jan15));

    const CliProgram::Result run = History({QStringLiteral("fetch"), QStringLiteral("--apply")});
    // The escaping entry is refused, so the run ends with 1 even though a and b are applied.
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString(); // one listed file could not be fetched
    EXPECT_TRUE(run.out.contains(QStringLiteral(" -> Грешка при сваляне на файл ../escape.nhfz.zip\n"))) << run.out.toStdString();
    // The server must never be asked for the path that ".." would resolve to.
    EXPECT_FALSE(site.server.Requests().contains(QStringLiteral("/m/nzok_updates/escape.nhfz.zip")));
    const qsizetype a = run.out.indexOf(QStringLiteral("Прилагане на файл a.nhfz.zip..."));
    const qsizetype b = run.out.indexOf(QStringLiteral("Прилагане на файл b.nhfz.zip..."));
    // "a" must be applied before "b", the start-date order, and not at position 0, since progress
    // lines come before it.
    EXPECT_TRUE(a > 0 && b > a) << run.out.toStdString();
    EXPECT_EQ(run.out.count(QStringLiteral("Процесът завърши успешно.")), 2) << run.out.toStdString();
    // Both downloaded periods end up recorded in NHIF_PERIOD_CENTRAL.
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM NHIF_PERIOD_CENTRAL")).toInt(), 2);
    // Searches the whole temporary folder, hidden entries included, for any file written from the
    // escaping entry.
    QDirIterator written(temp.path(), {QStringLiteral("*escape*")}, QDir::AllEntries | QDir::Hidden,
                         QDirIterator::Subdirectories);
    // The message, with the found path from next(), is only built when the check fails, which is
    // the only time an entry exists to print.
    EXPECT_FALSE(written.hasNext()) << written.next().toStdString();

    // The escaping entry is still on the list, so a later fetch keeps failing with 1.
    const CliProgram::Result again = History({QStringLiteral("fetch")});
    EXPECT_EQ(again.exitCode, 1); // the escaping entry stays listed and unfetchable
    // Only "a" is listed now, and it is already applied.
    site.PublishList({{jan1, jan15, QStringLiteral("a.nhfz.zip")}});
    const CliProgram::Result nothing = History({QStringLiteral("fetch")});
    // Nothing left to apply gives exit code 3, and the notice goes to standard output.
    EXPECT_EQ(nothing.exitCode, 3) << nothing.err.toStdString();
    EXPECT_TRUE(nothing.out.endsWith(QStringLiteral("Няма неприложени актуализационни данни!\n"))) << nothing.out.toStdString();
}
