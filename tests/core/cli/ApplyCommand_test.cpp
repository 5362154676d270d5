#include "CliProgram.h"
#include "QtPrinters.h"
#include "TestDatabase.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kStale = QStringLiteral(
    "Избраният файл съдържа стара актуализация, която вече е била приложена върху базата данни!");

struct ApplyRun
{
    int exitCode;
    QStringList lines; // standard output, line by line
    QString err;
};

class CliApplyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = database.Connect(); // writes an INI of its own: the test's INI comes after it
        database.MakeOptions(QStringLiteral("NZOKUpdatesDir=%1/updates/\r\nSQLCmdFilesFolder=%1/scripts/\r\n")
                                 .arg(m_dir.path()))
            .reset();
        ini = database.AppDir() + QStringLiteral("/kcentral_config.ini");
        folder = m_dir.path() + QStringLiteral("/updates folder");
        QDir().mkpath(folder);
    }

    void PutFix(const QString &name, const QString &date)
    {
        WriteFileBytes(folder + QLatin1Char('/') + name,
                       QStringLiteral("<nzok_update_date>%1</nzok_update_date><fix_index>1</fix_index>").arg(date).toLatin1());
    }
    ApplyRun Apply(const QStringList &extra = {})
    {
        const CliProgram::Result run =
            cli.Run(QStringList{QStringLiteral("--config"), ini, QStringLiteral("apply"), folder} + extra, m_dir.path());
        return {run.exitCode, run.out.split(QLatin1Char('\n')), run.err};
    }
    QStringList FixRows() { return FirstColumnTexts(*db, QStringLiteral("SELECT FILE_NAME FROM NZOK_UPDATE_FIX ORDER BY ID")); }
    // The requests of a run are processed by the chain.
    void ProcessRequests() { db->ExecSQL(QStringLiteral("UPDATE ACTION_REQUEST SET IS_PROCESSED = 'T'")); }

    TestDatabase database;
    CliProgram cli;
    std::unique_ptr<TDMBase> db;
    QString ini;
    QString folder;

private:
    QTemporaryDir m_dir;
};

} // namespace

// Positions 2 and 0: both copies, then 2 before 0; the log lines are printed as written.
TEST_F(CliApplyTest, GivenPositionsAreAppliedInTheirOrder)
{
    PutFix(QStringLiteral("A.FIX"), QStringLiteral("01.03.2011"));
    PutFix(QStringLiteral("B.FIX"), QStringLiteral("02.03.2011"));
    PutFix(QStringLiteral("C.FIX"), QStringLiteral("03.03.2011"));
    const ApplyRun run = Apply({QStringLiteral("--select"), QStringLiteral("2,0")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.lines.size(), 11) << run.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(run.lines[0].startsWith(QStringLiteral("Начало на процеса: ")));
    EXPECT_TRUE(run.lines[1].startsWith(QStringLiteral("Директория: ")));
    EXPECT_EQ(run.lines.mid(2, 7),
              (QStringList{QStringLiteral("Копиране на файл: C.FIX"), QStringLiteral("Копиране на файл: A.FIX"),
                           QStringLiteral("Прилагане на файл: C.FIX - добавка от екипа на Корвел Зенит 2 - 03.03.2011"),
                           QString(), QStringLiteral("Прилагане на файл: A.FIX - добавка от екипа на Корвел Зенит 2 - 01.03.2011"),
                           QString(), QStringLiteral("Актуализационният процес приключи успешно!")}));
    EXPECT_TRUE(run.lines[9].startsWith(QStringLiteral("Край на процеса: ")));
    EXPECT_EQ(FixRows(), (QStringList{QStringLiteral("C.FIX"), QStringLiteral("A.FIX")}));
}

// The second file is older than the stored date: the error ends the log and the exit code is 1.
TEST_F(CliApplyTest, AStaleFileEndsTheRunWithExitCodeOne)
{
    PutFix(QStringLiteral("A.FIX"), QStringLiteral("01.03.2011"));
    WriteFileBytes(folder + QStringLiteral("/DRUGS-15-03-2011.NDU"), "A12|x\r\n");
    db->SetEnvVar(QStringLiteral("NZOKLastUpdateDrugs"), QStringLiteral("15.03.2011"));
    const ApplyRun run = Apply({QStringLiteral("--select"), QStringLiteral("0,1")});
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.lines.size(), 10) << run.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(run.lines[6], QStringLiteral("Прилагане на файл: DRUGS-15-03-2011.NDU - ном. лекарства - 15.03.2011"));
    EXPECT_TRUE(run.lines[7].startsWith(QStringLiteral("Край на процеса: ")));
    EXPECT_EQ(run.lines[8], QStringLiteral("Грешка: ") + kStale);
    EXPECT_EQ(FixRows(), QStringList{QStringLiteral("A.FIX")});
}

// Without a selection only the new rows go; fix packages never do. Pending requests refuse the folder.
TEST_F(CliApplyTest, DefaultSelectionAndPendingRequests)
{
    PutFix(QStringLiteral("A.FIX"), QStringLiteral("01.03.2011"));
    const ApplyRun nothing = Apply();
    EXPECT_EQ(nothing.exitCode, 1);
    EXPECT_EQ(nothing.lines, QStringList{QString()});
    EXPECT_TRUE(FixRows().isEmpty());

    EXPECT_EQ(Apply({QStringLiteral("--select"), QStringLiteral("0")}).exitCode, 0);
    const ApplyRun refused = Apply({QStringLiteral("--select"), QStringLiteral("0")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Съществуват 1 неприключени системни заявки.\r\n"
                                                    "Моля, изчакайте обработката да приключи!")))
        << refused.err.toStdString();
    EXPECT_EQ(FixRows(), QStringList{QStringLiteral("A.FIX")});

    ProcessRequests();
    for (const QString &bad : {QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral("0,x")})
        EXPECT_EQ(Apply({QStringLiteral("--select"), bad}).exitCode, 64) << bad.toStdString();
    EXPECT_EQ(FixRows(), QStringList{QStringLiteral("A.FIX")});
}
