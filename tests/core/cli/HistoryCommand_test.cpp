#include "CliProgram.h"
#include "HistoryTestData.h"
#include "QtPrinters.h"
#include "RecordingOperator.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "history/HistoryMetadata.h"
#include "history/HistoryPeriods.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray Container(const QDate &start, const QDate &end)
{
    return HistoryContainerBytes(start, end, QStringLiteral("NHIF_DIS_HIST_1.txt"), HistoryDiseaseRecord("A00"));
}

class CliHistoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = database.Connect();
        db->ExecSQL(QStringLiteral("INSERT INTO PHARMACY (ID, NAME) VALUES (1, 'A')"));
        RecordingOperator quiet;
        EnsureHistoryMetadata(*db, quiet);
        ini = database.AppDir() + QStringLiteral("/kcentral_config.ini");
        database.MakeOptions(QStringLiteral("SQLCmdFilesFolder=%1/scripts\r\n").arg(database.AppDir())).reset();
        folder = database.AppDir() + QStringLiteral("/history");
        QDir().mkpath(folder);
    }
    CliProgram::Result History(const QStringList &args)
    {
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
    EXPECT_EQ(run.out, QStringLiteral("Брой периоди: 0\n"));

    WriteFileBytes(folder + QStringLiteral("/16012009_31012009.nhfz.zip"), Container(QDate(2009, 1, 16), QDate(2009, 1, 31)));
    WriteFileBytes(folder + QStringLiteral("/jan.nhfz.zip"), Container(QDate(2009, 1, 1), QDate(2009, 1, 15)));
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
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST")).toInt(), 1);

    run = History({QStringLiteral("periods")});
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("01.01.2009  15.01.2009  "))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("\n16.01.2009  31.01.2009  "))) << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("Брой периоди: 2\n"))) << run.out.toStdString();
}

TEST_F(CliHistoryTest, AnyContainerWithErrorsGivesExitCode1)
{
    WriteFileBytes(folder + QStringLiteral("/good.nhfz.zip"), Container(QDate(2009, 1, 1), QDate(2009, 1, 15)));
    WriteFileBytes(folder + QStringLiteral("/bad.nhfz.zip"), "not a container");
    const CliProgram::Result run = History(
        {QStringLiteral("apply"), folder + QStringLiteral("/bad.nhfz.zip"), folder + QStringLiteral("/good.nhfz.zip")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out.count(QStringLiteral("Процесът завърши с грешки.")), 1) << run.out.toStdString();
    EXPECT_EQ(run.out.count(QStringLiteral("Процесът завърши успешно.")), 1) << run.out.toStdString();

    const CliProgram::Result empty = History({QStringLiteral("list"), database.AppDir() + QStringLiteral("/scripts")});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.err, QStringLiteral("Директорията не съдържа информация за история на актуализациите!\n"));
}
