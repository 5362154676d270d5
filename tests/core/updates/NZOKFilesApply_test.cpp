#include "QtPrinters.h"
#include "RecordingOperator.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "UpdateTestApp.h"
#include "db/EnvVarNames.h"
#include "db/RunLock.h"
#include "foundation/Cp1251.h"
#include "foundation/Errors.h"
#include "foundation/ProcessLog.h"
#include "updates/NZOKFilesManager.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString kStale = QStringLiteral(
    "Избраният файл съдържа стара актуализация, която вече е била приложена върху базата данни!");
const QString kSuccess = QStringLiteral("Актуализационният процес приключи успешно!");

class RecordingLog : public IProcessLog
{
public:
    void AddLine(const QString &text) override { lines.append(text); }
    QStringList lines;
};

// An update folder with a manager on the test database.
class ApplyRunTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        app = std::make_unique<UpdateTestApp>();
        manager = std::make_unique<TNZOKFilesManager>(*app->options, ui);
        manager->DB = db.get();
    }
    void TearDown() override
    {
        RemoveFolders(manager->TempDirs());
        manager.reset();
        app.reset();
        DatabaseTest::TearDown();
    }

    void ScanFolder()
    {
        manager->ScanDir = app->ScanDir();
        manager->Scan(true);
    }
    // Runs Apply; answers the error message, empty when the run succeeded.
    QString Run(const QList<int> &positions)
    {
        try {
            EXPECT_TRUE(manager->Apply(positions, log));
        } catch (const EKCentralError &e) {
            return e.message();
        }
        return {};
    }
    // The run folder named by the log's second line.
    QString RunDir(const QStringList &lines) const { return lines.value(1).section(QStringLiteral(": "), 1); }
    QStringList FixRows() { return FirstColumnTexts(*db, QStringLiteral("SELECT FILE_NAME FROM NZOK_UPDATE_FIX ORDER BY ID")); }

    // The log file holds exactly the lines shown, in Windows-1251 with CR LF.
    void ExpectLogFileMatches()
    {
        const QByteArray bytes = ReadFileBytes(RunDir(log.lines) + QStringLiteral("process_info.log"));
        EXPECT_EQ(Cp1251::decode(bytes), log.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }

    RecordingOperator ui;
    RecordingLog log;
    std::unique_ptr<UpdateTestApp> app;
    std::unique_ptr<TNZOKFilesManager> manager;
};

// "Начало на процеса: " or "Край на процеса: " with the date-time text.
void ExpectStamp(const QString &line, const QString &prefix)
{
    static const QRegularExpression stamp(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}( \\d\\d:\\d\\d:\\d\\d)?$"));
    EXPECT_TRUE(line.startsWith(prefix) && stamp.match(line.mid(prefix.size())).hasMatch()) << line.toStdString();
}

} // namespace

// Positions 2 and 0: both copies first, in that order, then 2 is applied before 0.
TEST_F(ApplyRunTest, CopiesComeFirstThenEveryFileInTheGivenOrder)
{
    app->PutFix(QStringLiteral("A.FIX"), QStringLiteral("01.03.2011"), QStringLiteral("1"));
    app->PutFix(QStringLiteral("B.FIX"), QStringLiteral("02.03.2011"), QStringLiteral("1"));
    app->PutFix(QStringLiteral("C.FIX"), QStringLiteral("03.03.2011"), QStringLiteral("1"));
    ScanFolder();
    ASSERT_EQ(manager->Count(), 3);

    EXPECT_EQ(Run({2, 0}), QString());
    ASSERT_EQ(log.lines.size(), 10) << log.lines.join(QLatin1Char('\n')).toStdString();
    const QString runDir = RunDir(log.lines);
    ExpectStamp(log.lines[0], QStringLiteral("Начало на процеса: "));
    EXPECT_TRUE(runDir.startsWith(manager->FilesDir()) && runDir.endsWith(QLatin1Char('/'))) << runDir.toStdString();
    EXPECT_EQ(log.lines.mid(1, 8),
              (QStringList{QStringLiteral("Директория: ") + runDir, QStringLiteral("Копиране на файл: C.FIX"),
                           QStringLiteral("Копиране на файл: A.FIX"),
                           QStringLiteral("Прилагане на файл: C.FIX - добавка от екипа на Корвел Зенит 2 - 03.03.2011"),
                           QString(), QStringLiteral("Прилагане на файл: A.FIX - добавка от екипа на Корвел Зенит 2 - 01.03.2011"),
                           QString(), kSuccess}));
    ExpectStamp(log.lines[9], QStringLiteral("Край на процеса: "));
    ExpectLogFileMatches();

    EXPECT_EQ(FixRows(), (QStringList{QStringLiteral("C.FIX"), QStringLiteral("A.FIX")}));
    EXPECT_TRUE(QFileInfo::exists(runDir + QStringLiteral("C.FIX")));
    EXPECT_TRUE(QFileInfo::exists(runDir + QStringLiteral("A.FIX")));
    EXPECT_FALSE(QFileInfo::exists(runDir + QStringLiteral("B.FIX")));
}

// The second file is older than the stored date: the run stops there, the first file stays applied.
TEST_F(ApplyRunTest, AStaleSecondFileEndsTheRunWithTheError)
{
    db->SetEnvVar(EnvVar::NZOKLastUpdateDrugs, QStringLiteral("20.03.2011"));
    app->PutFix(QStringLiteral("A.FIX"), QStringLiteral("01.03.2011"), QStringLiteral("1"));
    app->Put(QStringLiteral("DRUGS-15-03-2011.NDU"), "A12|x\r\n");
    app->PutFix(QStringLiteral("Z.FIX"), QStringLiteral("31.03.2011"), QStringLiteral("1"));
    ScanFolder();
    ASSERT_EQ(manager->Count(), 3);

    EXPECT_EQ(Run({0, 1, 2}), kStale);
    ASSERT_EQ(log.lines.size(), 10) << log.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(log.lines.mid(2, 6),
              (QStringList{QStringLiteral("Копиране на файл: A.FIX"), QStringLiteral("Копиране на файл: DRUGS-15-03-2011.NDU"),
                           QStringLiteral("Копиране на файл: Z.FIX"),
                           QStringLiteral("Прилагане на файл: A.FIX - добавка от екипа на Корвел Зенит 2 - 01.03.2011"),
                           QString(), QStringLiteral("Прилагане на файл: DRUGS-15-03-2011.NDU - ном. лекарства - 15.03.2011")}));
    ExpectStamp(log.lines[8], QStringLiteral("Край на процеса: "));
    EXPECT_EQ(log.lines[9], QStringLiteral("Грешка: ") + kStale);
    EXPECT_FALSE(log.lines.contains(kSuccess));
    ExpectLogFileMatches();
    EXPECT_EQ(FixRows(), QStringList{QStringLiteral("A.FIX")});
}

// A file that is gone by the time of the run: nothing is applied, the copy error is logged.
TEST_F(ApplyRunTest, AFailedCopyStopsBeforeAnyApply)
{
    app->PutFix(QStringLiteral("A.FIX"), QStringLiteral("01.03.2011"), QStringLiteral("1"));
    const QString gone = app->PutFix(QStringLiteral("B.FIX"), QStringLiteral("02.03.2011"), QStringLiteral("1"));
    ScanFolder();
    ASSERT_TRUE(QFile::remove(gone));

    const QString error = QStringLiteral("Грешка при копиране на файл: B.FIX");
    EXPECT_EQ(Run({0, 1}), error);
    ASSERT_EQ(log.lines.size(), 5) << log.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(log.lines[2], QStringLiteral("Копиране на файл: A.FIX"));
    ExpectStamp(log.lines[3], QStringLiteral("Край на процеса: "));
    EXPECT_EQ(log.lines[4], QStringLiteral("Грешка: ") + error);
    ExpectLogFileMatches();
    EXPECT_TRUE(FixRows().isEmpty());
}

// Runs started one right after the other (within one second) keep their own folders and logs.
TEST_F(ApplyRunTest, RunsOfOneSecondGetFoldersOfTheirOwn)
{
    app->PutFix(QStringLiteral("A.FIX"), QStringLiteral("01.03.2011"), QStringLiteral("1"));
    ScanFolder();
    QStringList folders;
    for (int run = 0; run < 3; ++run) {
        log.lines.clear();
        EXPECT_EQ(Run({0}), QString());
        folders << RunDir(log.lines);
        ExpectLogFileMatches();
    }
    folders.removeDuplicates();
    EXPECT_EQ(folders.size(), 3);
}

// A run folder that cannot be made: the error box, nothing logged, nothing applied.
TEST_F(ApplyRunTest, ARunFolderThatCannotBeMadeEndsTheRunBeforeItStarts)
{
    app->PutFix(QStringLiteral("A.FIX"), QStringLiteral("01.03.2011"), QStringLiteral("1"));
    ScanFolder();
    // A plain file where the folder of the runs should be.
    ASSERT_TRUE(QDir(manager->FilesDir()).removeRecursively());
    WriteFileBytes(manager->FilesDir().chopped(1), "x");

    EXPECT_FALSE(manager->Apply({0}, log));
    ASSERT_EQ(ui.boxes.size(), 1);
    EXPECT_EQ(ui.boxes[0].type, TMsgDlgType::mtError);
    EXPECT_TRUE(ui.boxes[0].text.startsWith(QStringLiteral("Грешка при създаване на директория ") + manager->FilesDir()))
        << ui.boxes[0].text.toStdString();
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_TRUE(FixRows().isEmpty());
}

// Another desk's run holds the database's run lock: refused at once with the
// error box; no run folder, no log line, nothing applied.
TEST_F(ApplyRunTest, ARunOfAnotherDeskIsRefusedBeforeAnythingIsMade)
{
    app->PutFix(QStringLiteral("A.FIX"), QStringLiteral("01.03.2011"), QStringLiteral("1"));
    ScanFolder();
    std::unique_ptr<TDMBase> otherDesk = database->Connect();
    {
        const TRunLock otherRun(*otherDesk);
        EXPECT_FALSE(manager->Apply({0}, log));
        ASSERT_EQ(ui.boxes.size(), 1);
        EXPECT_EQ(ui.boxes[0].type, TMsgDlgType::mtError);
        EXPECT_EQ(ui.boxes[0].text, TRunLock::HeldMessage());
        EXPECT_TRUE(log.lines.isEmpty());
        EXPECT_TRUE(QDir(manager->FilesDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
        EXPECT_TRUE(FixRows().isEmpty());
    }
    // The run holds the lock while it runs and lets it go at its end.
    EXPECT_EQ(Run({0}), QString());
    EXPECT_NO_THROW(TRunLock next(*otherDesk));
}

// A program folder (and so the run folder) and a file name holding a
// character Windows-1251 lacks: the run goes on and logs it visibly; only the
// package whose name goes into a Windows-1251 table is refused, by name.
TEST_F(ApplyRunTest, OddCharactersInFoldersAndNamesNeverStopTheRun)
{
    manager.reset();
    app = std::make_unique<UpdateTestApp>(true, QStringLiteral("program \u2713 folder"));
    manager = std::make_unique<TNZOKFilesManager>(*app->options, ui);
    manager->DB = db.get();
    app->PutFix(QStringLiteral("B.FIX"), QStringLiteral("01.03.2011"), QStringLiteral("1"));
    app->PutFix(QStringLiteral("A\u2713.FIX"), QStringLiteral("02.03.2011"), QStringLiteral("1"));
    ScanFolder();
    ASSERT_EQ(manager->Count(), 2);

    const QString error = Run({0, 1});
    EXPECT_TRUE(error.startsWith(QStringLiteral("Името на файла „A\u2713.FIX“ съдържа знак"))) << error.toStdString();
    EXPECT_EQ(FixRows(), QStringList{QStringLiteral("B.FIX")});
    EXPECT_TRUE(RunDir(log.lines).contains(QStringLiteral("\u2713"))) << log.lines.value(1).toStdString();
    const QByteArray bytes = ReadFileBytes(RunDir(log.lines) + QStringLiteral("process_info.log"));
    EXPECT_EQ(Cp1251::decode(bytes),
              log.lines.join(QStringLiteral("\r\n")).replace(QStringLiteral("\u2713"), QStringLiteral("<U+2713>")) +
                  QStringLiteral("\r\n"));
}
