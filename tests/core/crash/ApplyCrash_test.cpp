// A large list applied through the console program, killed with SIGKILL at
// random moments: after every kill nothing is half written (requests, their
// status rows and script files, the files of the program and script folders),
// and once the chain has processed what was raised the same folder applies
// again to the end.
#include "CliProgram.h"
#include "QtPrinters.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "RecordingOperator.h"
#include "db/RunLock.h"
#include "history/HistoryMetadata.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr int kKills = 20;
constexpr int kLinks = 20000; // about 67 system-operation requests per run
const QString kListName = QStringLiteral("DRUG-MKB-15-03-2011.IDL");

// The script files of one system-operation request.
struct Scripts
{
    QByteArray firebird;
    QByteArray mysql;
    bool operator==(const Scripts &) const = default;
};

class ApplyCrashTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = database.Connect(); // writes an INI of its own: the test's INI comes after it
        scripts = m_dir.path() + QStringLiteral("/scripts/");
        database.MakeOptions(QStringLiteral("NZOKUpdatesDir=%1/updates/\r\nSQLCmdFilesFolder=%2\r\n")
                                 .arg(m_dir.path(), scripts))
            .reset(); // complete: the runs add no key
        ini = database.AppDir() + QStringLiteral("/kcentral_config.ini");
        iniBytes = ReadFileBytes(ini);
        folder = m_dir.path() + QStringLiteral("/list");
        QDir().mkpath(folder);
        QByteArray list;
        for (int i = 0; i < kLinks; ++i)
            list += QStringLiteral("C%1|I%2\r\n").arg(i / 3, 5, 10, QLatin1Char('0')).arg(i % 97, 2, 10, QLatin1Char('0')).toLatin1();
        listBytes = list;
        WriteFileBytes(folder + QLatin1Char('/') + kListName, listBytes);
        db->ExecSQL(QStringLiteral("INSERT INTO PHARMACY (ID, NAME) VALUES (1, 'A'), (2, 'B'), (3, 'C')"));
        RecordingOperator ui;
        ASSERT_TRUE(EnsureHistoryMetadata(*db, ui)); // the list's history snapshot needs its period table
    }

    QString Program() const { return cli.AppDir() + QStringLiteral("/kcentral-cli"); }
    QStringList Arguments() const { return {QStringLiteral("--config"), ini, QStringLiteral("apply"), folder}; }

    // Waits until no run holds the database's lock: the server lets a killed
    // program's lock go once it sees its connection end.
    void WaitForTheLock()
    {
        for (int attempt = 0; attempt < 200; ++attempt) {
            try {
                const TRunLock free(*db);
                return;
            } catch (const ERunLockHeld &) {
                QThread::msleep(25);
            }
        }
        FAIL() << "the lock of a killed run stayed held";
    }

    // One run to the end: its exit code 0, its requests' scripts in order.
    QList<Scripts> CompleteRun()
    {
        WaitForTheLock();
        const qint32 before = LastRequest();
        QProcess run;
        run.start(Program(), Arguments());
        EXPECT_TRUE(run.waitForFinished(300000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString()
                                     << run.readAllStandardOutput().right(2000).toStdString();
        return ScriptsAfter(before);
    }

    qint32 LastRequest() { return db->GetValue(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM ACTION_REQUEST")).toInt(); }

    // The script files of the system-operation requests after `request`, in order.
    QList<Scripts> ScriptsAfter(qint32 request)
    {
        QList<Scripts> found;
        for (const QString &id : FirstColumnTexts(
                 *db, QStringLiteral("SELECT ID FROM ACTION_REQUEST WHERE ID > %1 AND NOM_ID = 6 ORDER BY ID").arg(request)))
            found << Scripts{Read(QStringLiteral("fb_") + id + QStringLiteral(".sql")),
                             Read(QStringLiteral("my_") + id + QStringLiteral(".sql"))};
        return found;
    }
    QByteArray Read(const QString &scriptName)
    {
        QFile file(scripts + scriptName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Everything a killed run may have left is whole; `reference` holds the
    // scripts of an uninterrupted run, in order. Answers the number of checks made.
    int CheckNothingHalfWritten(qint32 before, const QList<Scripts> &reference, const QString &context)
    {
        int checks = 0;
        SCOPED_TRACE(context.toStdString());
        // Every request has the status row of every pharmacy.
        EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST R WHERE (SELECT COUNT(*) FROM "
                                              "ACTION_REQUEST_STATUS S WHERE S.ACTION_REQUEST_ID = R.ID) <> 3"))
                      .toInt(),
                  0);
        ++checks;
        // Every system-operation request has both its scripts, whole: the run's
        // requests are the first ones of an uninterrupted run.
        const QList<Scripts> raised = ScriptsAfter(before);
        EXPECT_LE(raised.size(), reference.size());
        for (int i = 0; i < raised.size() && i < reference.size(); ++i, ++checks)
            EXPECT_TRUE(raised[i] == reference[i]) << "request " << i + 1 << " of the run";
        // The script folder holds only whole scripts: those of the requests,
        // and at most those of a request that was never committed.
        QSet<QByteArray> known;
        for (const Scripts &s : reference)
            known << s.firebird << s.mysql;
        // A kill while a script is being written leaves at most the temporary
        // file of that write (never read by anyone; the script itself appears
        // whole by a rename or not at all).
        static const QRegularExpression scriptName(QStringLiteral("^(fb|my)_\\d+\\.sql$"));
        static const QRegularExpression temporaryName(QStringLiteral("^(fb|my)_\\d+\\.sql\\.\\w{6}$"));
        for (const QString &name : QDir(scripts).entryList(QDir::Files | QDir::Hidden)) {
            ++checks;
            if (scriptName.match(name).hasMatch())
                EXPECT_TRUE(known.contains(Read(name))) << name.toStdString();
            else if (temporaryName.match(name).hasMatch())
                temporaryLeftovers << name;
            else
                ADD_FAILURE() << "a file that is no script: " << name.toStdString();
        }
        // The program folder: the copy of the list is whole, the INI unchanged,
        // the daily log ends with a whole line; nothing else was written there.
        for (const QFileInfo &entry : QDir(cli.AppDir()).entryInfoList(QDir::Files | QDir::Hidden)) {
            ++checks;
            const QString name = entry.fileName();
            if (name == QLatin1String("ANEWDRUGMKB.txt"))
                EXPECT_EQ(ReadFileBytes(entry.filePath()), listBytes);
            else if (name.endsWith(QLatin1String(".log")))
                EXPECT_TRUE(ReadFileBytes(entry.filePath()).endsWith("\r\n")) << name.toStdString();
            else if (name.startsWith(QLatin1String("qt_temp.")))
                temporaryLeftovers << name; // an interrupted copy, renamed into place only when whole
            else
                EXPECT_TRUE(entry.isSymLink() || name == QLatin1String("kcentral-cli")) << name.toStdString();
        }
        EXPECT_EQ(ReadFileBytes(ini), iniBytes);
        ++checks;
        // Every process log ends with a whole line.
        const QDir updates(m_dir.path() + QStringLiteral("/updates"));
        for (const QString &run : updates.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString log = updates.filePath(run + QStringLiteral("/process_info.log"));
            if (QFileInfo::exists(log)) {
                EXPECT_TRUE(ReadFileBytes(log).endsWith("\r\n")) << log.toStdString();
                ++checks;
            }
        }
        return checks;
    }

    // What the chain's processing does with the pending requests, as far as this test needs it.
    void ProcessRequests() { db->ExecSQL(QStringLiteral("UPDATE ACTION_REQUEST SET IS_PROCESSED = 'T'")); }

    TestDatabase database;
    CliProgram cli;
    std::unique_ptr<TDMBase> db;
    QString ini;
    QByteArray iniBytes;
    QString folder;
    QString scripts;
    QByteArray listBytes;
    QSet<QString> temporaryLeftovers;

private:
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ApplyCrashTest, KilledRunsLeaveNothingHalfWrittenAndTheFolderAppliesAgain)
{
    QElapsedTimer clock;
    clock.start();
    const QList<Scripts> reference = CompleteRun();
    const qint64 runTime = clock.elapsed();
    ASSERT_GT(reference.size(), 10) << "the list raises many requests";
    CheckNothingHalfWritten(0, reference, QStringLiteral("uninterrupted run"));
    ProcessRequests();

    std::random_device seeder;
    const unsigned seed = seeder();
    std::mt19937 random(seed);
    // Moments within the first three quarters of a run: most kills land while it works.
    std::uniform_int_distribution<qint64> moment(0, runTime * 3 / 4);
    int killedWhileRunning = 0;
    int checks = 0;
    for (int kill = 1; kill <= kKills; ++kill) {
        WaitForTheLock();
        const qint32 before = LastRequest();
        QProcess run;
        run.start(Program(), Arguments());
        ASSERT_TRUE(run.waitForStarted());
        const qint64 at = moment(random);
        if (!run.waitForFinished(int(at))) {
            ++killedWhileRunning;
            run.kill(); // SIGKILL
            run.waitForFinished();
        }
        checks += CheckNothingHalfWritten(
            before, reference, QStringLiteral("kill %1 after %2 ms (seed %3)").arg(kill).arg(at).arg(seed));
        ProcessRequests();
    }
    const QList<Scripts> again = CompleteRun();
    EXPECT_EQ(again.size(), reference.size());
    EXPECT_TRUE(again == reference);
    checks += CheckNothingHalfWritten(LastRequest(), reference, QStringLiteral("the run after the kills"));
    std::printf("[ crash    ] %d kills (%d while the run was working), %d checks, %d temporary files of "
                "interrupted writes, a run of %lld ms, seed %u\n",
                kKills, killedWhileRunning, checks, int(temporaryLeftovers.size()), static_cast<long long>(runTime), seed);
    EXPECT_GE(killedWhileRunning, kKills / 4) << "the kills must land while the runs work";
}
