#include "CliProgram.h"
#include "QtPrinters.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "UpdateTestApp.h"
#include "db/RunLock.h"
#include "updates/DryRunLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kOldSuppliers = QStringLiteral("ном. доставчици");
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
        updatesDir = m_dir.path() + QStringLiteral("/updates");
        folder = m_dir.path() + QStringLiteral("/updates folder");
        QDir().mkpath(folder);
    }

    // An old-format supplier list named DDMMYYYY.DDU: always newer, and its
    // apply only decodes it and shows that the variant is not supported.
    void PutOldSuppliers(const QString &name)
    {
        UpdateTestApp::EncodeOldFormat("x\r\n", folder + QLatin1Char('/') + name);
    }
    // The run's copy and apply steps and its success line, without the messages between them.
    static QStringList RunSteps(const ApplyRun &run)
    {
        QStringList steps;
        for (const QString &line : run.lines)
            if (line.startsWith(QStringLiteral("Копиране на файл: ")) || line.startsWith(QStringLiteral("Прилагане на файл: ")) ||
                line.startsWith(QStringLiteral("Актуализационният процес")))
                steps << line;
        return steps;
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
    QStringList RunFolders() const { return QDir(updatesDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }
    QString ScriptFolder() const { return m_dir.path() + QStringLiteral("/scripts"); }
    QStringList FixRows() { return FirstColumnTexts(*db, QStringLiteral("SELECT FILE_NAME FROM NZOK_UPDATE_FIX ORDER BY ID")); }
    // The requests of a run are processed by the chain.
    void ProcessRequests() { db->ExecSQL(QStringLiteral("UPDATE ACTION_REQUEST SET IS_PROCESSED = 'T'")); }

    TestDatabase database;
    CliProgram cli;
    std::unique_ptr<TDMBase> db;
    QString ini;
    QString folder;
    QString updatesDir; // "NZOKUpdatesDir": the run folders go below it
    QString DirPath() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

} // namespace

// Positions 2 and 0: both copies, then 2 before 0; the log lines are printed as written.
TEST_F(CliApplyTest, GivenPositionsAreAppliedInTheirOrder)
{
    PutOldSuppliers(QStringLiteral("01032011.DDU"));
    PutOldSuppliers(QStringLiteral("02032011.DDU"));
    PutOldSuppliers(QStringLiteral("03032011.DDU"));
    const ApplyRun run = Apply({QStringLiteral("--select"), QStringLiteral("2,0")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_GE(run.lines.size(), 2) << run.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(run.lines[0].startsWith(QStringLiteral("Начало на процеса: ")));
    EXPECT_TRUE(run.lines[1].startsWith(QStringLiteral("Директория: ")));
    EXPECT_EQ(RunSteps(run), (QStringList{QStringLiteral("Копиране на файл: 03032011.DDU"),
                                          QStringLiteral("Копиране на файл: 01032011.DDU"),
                                          QStringLiteral("Прилагане на файл: 03032011.DDU - ") + kOldSuppliers +
                                              QStringLiteral(" - 03.03.2011"),
                                          QStringLiteral("Прилагане на файл: 01032011.DDU - ") + kOldSuppliers +
                                              QStringLiteral(" - 01.03.2011"),
                                          QStringLiteral("Актуализационният процес приключи успешно!")}));
    EXPECT_TRUE(run.lines.filter(QStringLiteral("Край на процеса: ")).size() == 1);
}

// The second file is older than the stored date: "--force" lets it run, the
// error ends the log and the exit code is 1.
TEST_F(CliApplyTest, AStaleFileEndsTheRunWithExitCodeOne)
{
    PutOldSuppliers(QStringLiteral("01032011.DDU"));
    WriteFileBytes(folder + QStringLiteral("/DRUGS-15-03-2011.NDU"), "A12|x\r\n");
    db->SetEnvVar(QStringLiteral("NZOKLastUpdateDrugs"), QStringLiteral("15.03.2011"));
    const ApplyRun run = Apply({QStringLiteral("--select"), QStringLiteral("0,1"), QStringLiteral("--force")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(RunSteps(run).mid(2), (QStringList{QStringLiteral("Прилагане на файл: 01032011.DDU - ") + kOldSuppliers +
                                                     QStringLiteral(" - 01.03.2011"),
                                                 QStringLiteral("Прилагане на файл: DRUGS-15-03-2011.NDU - ном. "
                                                                "лекарства - 15.03.2011")}));
    EXPECT_TRUE(run.lines.contains(QStringLiteral("Грешка: ") + kStale)) << run.lines.join(QLatin1Char('\n')).toStdString();
}

// The console selects as the window does: a fix package of a folder never
// (it has no date check), a row that is not newer only with "--force".
TEST_F(CliApplyTest, SelectedRowsTheWindowWouldNotSelectAreRefused)
{
    PutOldSuppliers(QStringLiteral("01042011.DDU"));
    PutFix(QStringLiteral("A.FIX"), QStringLiteral("02.03.2011"));
    db->SetEnvVar(QStringLiteral("NZOKLastUpdateDrugs"), QStringLiteral("15.03.2011"));
    WriteFileBytes(folder + QStringLiteral("/DRUGS-15-03-2011.NDU"), "A12|x\r\n");
    // Positions: 0 the package, 1 the drug list ("O"), 2 the supplier list ("N").
    const struct
    {
        QStringList args;
        QString refusal;
    } cases[] = {
        {{QStringLiteral("--select"), QStringLiteral("0")}, QStringLiteral("Ред 0 (A.FIX) е добавка")},
        {{QStringLiteral("--select"), QStringLiteral("2,0"), QStringLiteral("--force")}, QStringLiteral("Ред 0 (A.FIX) е добавка")},
        {{QStringLiteral("--select"), QStringLiteral("2,1")}, QStringLiteral("Ред 1 (DRUGS-15-03-2011.NDU) е отбелязан „O“")},
    };
    for (const auto &c : cases) {
        const ApplyRun run = Apply(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.err.contains(c.refusal)) << run.err.toStdString();
        EXPECT_EQ(run.lines, QStringList{QString()}) << "nothing runs";
    }
    EXPECT_TRUE(FixRows().isEmpty());
    EXPECT_TRUE(RunFolders().isEmpty());

    // Without a selection only the new rows go; the package never does.
    const ApplyRun run = Apply();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(RunSteps(run), (QStringList{QStringLiteral("Копиране на файл: 01042011.DDU"),
                                          QStringLiteral("Прилагане на файл: 01042011.DDU - ") + kOldSuppliers +
                                              QStringLiteral(" - 01.04.2011"),
                                          QStringLiteral("Актуализационният процес приключи успешно!")}));
    EXPECT_TRUE(FixRows().isEmpty());
}

// Pending system-operation requests refuse the folder; bad positions are usage errors.
TEST_F(CliApplyTest, PendingRequestsAndBadPositions)
{
    PutOldSuppliers(QStringLiteral("01032011.DDU"));
    db->ExecSQL(QStringLiteral("INSERT INTO ACTION_REQUEST (NOM_ID, ACTION_ID, IS_PROCESSED) VALUES (6, 2, 'F')"));
    const ApplyRun refused = Apply({QStringLiteral("--select"), QStringLiteral("0")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Съществуват 1 неприключени системни заявки.\r\n"
                                                    "Моля, изчакайте обработката да приключи!")))
        << refused.err.toStdString();
    EXPECT_TRUE(RunFolders().isEmpty());

    ProcessRequests();
    for (const QString &bad : {QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral("0,x")})
        EXPECT_EQ(Apply({QStringLiteral("--select"), bad}).exitCode, 64) << bad.toStdString();
    EXPECT_TRUE(RunFolders().isEmpty());
}

// A run of another operator on the same database holds the lock: the console
// refuses at once with the message and changes nothing.
TEST_F(CliApplyTest, ARunOfAnotherOperatorRefusesTheRun)
{
    PutOldSuppliers(QStringLiteral("01032011.DDU"));
    {
        const TRunLock otherDesk(*db);
        const ApplyRun run = Apply();
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(TRunLock::HeldMessage())) << run.err.toStdString();
        EXPECT_EQ(run.lines, QStringList{QString()});
        EXPECT_TRUE(RunFolders().isEmpty());
    }
    EXPECT_EQ(Apply().exitCode, 0);
}

// "--dry-run --format json": the standard output is the summary alone (the
// log and the boxes go to the error stream), nothing is kept, the exit code
// tells whether the run would succeed; an unknown format is a usage error.
TEST_F(CliApplyTest, ADryRunPrintsTheSummaryAsJsonAndKeepsNothing)
{
    PutOldSuppliers(QStringLiteral("01032011.DDU"));
    WriteFileBytes(folder + QStringLiteral("/DRUG-MKB-15-03-2011.IDL"), "A1|J45\r\nA2|J46\r\n");
    ApplyRun run = Apply({QStringLiteral("--dry-run"), QStringLiteral("--format"), QStringLiteral("json")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(run.lines.join(QLatin1Char('\n')).toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(json[QStringLiteral("dry_run")].toBool());
    const QJsonArray files = json[QStringLiteral("files")].toArray();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[1][QStringLiteral("file")].toString(), QStringLiteral("DRUG-MKB-15-03-2011.IDL"));
    EXPECT_EQ(files[1][QStringLiteral("statements")][QStringLiteral("insert")].toInt(), 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Начало на процеса: ")));
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST")).toInt(), 0);
    EXPECT_TRUE(RunFolders().isEmpty());
    EXPECT_TRUE(QDir(ScriptFolder()).entryList(QDir::Files).isEmpty());

    run = Apply({QStringLiteral("--dry-run"), QStringLiteral("--format"), QStringLiteral("xml")});
    EXPECT_EQ(run.exitCode, 64);
}

// A dry run in text says it is one in its first and its last line, for a
// folder and for a single file, whether the run succeeds or fails.
TEST_F(CliApplyTest, ADryRunSaysItIsOneInItsFirstAndLastLine)
{
    PutOldSuppliers(QStringLiteral("01032011.DDU"));
    WriteFileBytes(folder + QStringLiteral("/DRUG-MKB-15-03-2011.IDL"), "A1|J45\r\n");
    WriteFileBytes(DirPath() + QStringLiteral("/broken.IDL"), "no date in the name"); // outside the folder
    const struct
    {
        QStringList args;
        int exitCode;
    } cases[] = {
        {{QStringLiteral("apply"), folder, QStringLiteral("--dry-run")}, 0},
        {{QStringLiteral("apply-file"), folder + QStringLiteral("/DRUG-MKB-15-03-2011.IDL"), QStringLiteral("--dry-run")}, 0},
        {{QStringLiteral("apply-file"), DirPath() + QStringLiteral("/broken.IDL"), QStringLiteral("--dry-run")}, 1},
    };
    for (const auto &c : cases) {
        const CliProgram::Result run = cli.Run(QStringList{QStringLiteral("--config"), ini} + c.args, DirPath());
        const QString trace = c.args.join(QLatin1Char(' ')) + QStringLiteral("\n") + run.out + run.err;
        EXPECT_EQ(run.exitCode, c.exitCode) << trace.toStdString();
        const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 2) << trace.toStdString();
        EXPECT_EQ(lines.first(), DryRunFirstLine()) << trace.toStdString();
        EXPECT_EQ(lines.last(), DryRunLastLine()) << trace.toStdString();
    }
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST")).toInt(), 0);
}

// Options before the folder as after it; the positions are told in Bulgarian
// from 0; a folder with nothing new left has nothing to do (exit code 3).
TEST_F(CliApplyTest, OptionsMayComeBeforeTheFolderAndNothingNewIsNothingToDo)
{
    PutOldSuppliers(QStringLiteral("01032011.DDU"));
    const QStringList before = {QStringLiteral("--config"), ini, QStringLiteral("apply")};
    CliProgram::Result run = cli.Run(before + QStringList{QStringLiteral("--select"), QStringLiteral("1"), folder});
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_TRUE(run.err.contains(QStringLiteral("--select: позиции от 0 до 0, разделени със запетаи.\n")))
        << run.err.toStdString();

    run = cli.Run(before + QStringList{QStringLiteral("--dry-run"), QStringLiteral("--select"), QStringLiteral("0"), folder});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(RunFolders().isEmpty());
    run = cli.Run(before + QStringList{QStringLiteral("--select=0"), folder});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Прилагане на файл: 01032011.DDU"))) << run.out.toStdString();

    // Only a list that is not newer than the database is left.
    ProcessRequests();
    QFile::remove(folder + QStringLiteral("/01032011.DDU"));
    WriteFileBytes(folder + QStringLiteral("/DRUGS-15-03-2011.NDU"), "A12|x\r\n");
    db->SetEnvVar(QStringLiteral("NZOKLastUpdateDrugs"), QStringLiteral("15.03.2011"));
    const ApplyRun again = Apply();
    EXPECT_EQ(again.exitCode, 3) << again.err.toStdString();
    EXPECT_EQ(again.err, QStringLiteral("Няма нови файлове за прилагане.\n"));
}
