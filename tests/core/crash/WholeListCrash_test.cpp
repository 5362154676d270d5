// Every kind of list applied on a fresh chain and interrupted: killed with
// SIGKILL at random moments (the console program), or its connection cut
// after a chosen kind of write (the engine in this process, through the
// statement hook). After each interruption every list file is there whole or
// not at all, and applying the files that are not there gives the requests
// of an uninterrupted run.
#include "CliProgram.h"
#include "QtPrinters.h"
#include "RecordingOperator.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "actualization/ActualizationNZOK.h"
#include "db/ConnectionUnits.h"
#include "db/RunLock.h"
#include "foundation/Cp1251.h"
#include "foundation/Errors.h"
#include "history/HistoryMetadata.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr int kKills = 20;

struct ListFile
{
    QString name;
    TNZOKUpdateKind kind;
    QByteArray bytes;
};

// The two-letter sticker of supplier `i` ("A0" .. "D9").
QString Sticker(int i)
{
    return QString(QLatin1Char(char('A' + i / 10))) + QLatin1Char(char('0' + i % 10));
}

// A drug record: new drugs spread over new producers and measure names.
QString DrugRecord(const QString &code, const QString &producer, const QString &measure, int perPack, const char *price)
{
    return QStringList{QStringLiteral("N02BA01"), QStringLiteral("ACETYLSALICYLIC ACID"), code, QStringLiteral("АСПИРИН"),
                       producer, QStringLiteral("500 MG"), QString(), QString::number(perPack), measure,
                       QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("5"),
                       QStringLiteral("0"), QLatin1String(price), QStringLiteral("0"), QStringLiteral("0")}
               .join(QLatin1Char('|'))
           + QStringLiteral("\r\n");
}

// The lists of one day, in the order a run applies them.
QList<ListFile> Lists()
{
    QString drugs;
    for (int i = 0; i < 20; ++i) // stored, some with a new price
        drugs += DrugRecord(QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("СОФАРМА"),
                            QStringLiteral("ТАБЛЕТКИ"), 20, i % 3 == 0 ? "2.50" : "1.25");
    const QStringList measures{QStringLiteral("ТАБЛЕТКИ"), QStringLiteral("КАПСУЛИ"), QStringLiteral("САШЕТА")};
    for (int i = 0; i < 30; ++i)
        drugs += DrugRecord(QStringLiteral("N%1").arg(i, 3, 10, QLatin1Char('0')),
                            i % 4 == 0 ? QStringLiteral("СОФАРМА") : QStringLiteral("ПРОИЗВОДИТЕЛ %1").arg(i % 4),
                            measures.at(i % 3), 10 + i % 5, "1.10");
    QString links, prescriptions, ages, diseases, suppliers;
    for (int i = 0; i < 3000; ++i)
        links += QStringLiteral("S%1|I%2\r\n").arg(i % 20, 3, 10, QLatin1Char('0')).arg(i, 4, 10, QLatin1Char('0'));
    for (int i = 0; i < 400; ++i)
        prescriptions += QStringLiteral("C%1|%2\r\n").arg(i, 4, 10, QLatin1Char('0')).arg(1 + i % 3);
    for (int i = 0; i < 400; ++i)
        ages += QStringLiteral("C%1|%2|%3\r\n").arg(i, 4, 10, QLatin1Char('0')).arg(i % 12).arg(100 + i);
    for (int i = 0; i < 400; ++i)
        diseases += QStringLiteral("A%1|Болест %1|%2\r\n").arg(i, 4, 10, QLatin1Char('0')).arg(i % 2);
    for (int i = 0; i < 40; ++i) // half of them known
        suppliers += QStringLiteral("%1|Доставчик %1|%2\r\n").arg(i + 1).arg(Sticker(i));
    return {{QStringLiteral("DRUGS-15-03-2011.NDU"), ukDrugs, Cp1251::encode(drugs)},
            {QStringLiteral("DRUG-MKB-15-03-2011.IDL"), ukDrugDisease, Cp1251::encode(links)},
            {QStringLiteral("DRUG-PRESC-15-03-2011.DPU"), ukDrugPrescriptionType, Cp1251::encode(prescriptions)},
            {QStringLiteral("DRUG-AGE-15-03-2011.DAU"), ukDrugPatientAge, Cp1251::encode(ages)},
            {QStringLiteral("MKBPHARM-15-03-2011.NIU"), ukDiseases, Cp1251::encode(diseases)},
            {QStringLiteral("STICKERS-15-03-2011.DDU"), ukSuppliers, Cp1251::encode(suppliers)}};
}

// A fresh central database of three pharmacies with stored drugs and
// suppliers, the INI of a program on it and its script folder.
class Chain
{
public:
    Chain()
    {
        db = database.Connect();
        scripts = m_dir.path() + QStringLiteral("/scripts/");
        QDir().mkpath(scripts);
        options = database.MakeOptions(QStringLiteral("NZOKUpdatesDir=%1/updates/\r\nSQLCmdFilesFolder=%2\r\n")
                                           .arg(m_dir.path(), scripts));
        ini = database.AppDir() + QStringLiteral("/kcentral_config.ini");
        db->ExecSQL(QStringLiteral("INSERT INTO PHARMACY (ID, NAME) VALUES (1, 'A'), (2, 'B'), (3, 'C')"));
        db->ExecSQL(QStringLiteral("INSERT INTO MEASURE_NAME (ID, NAME, SHORT_NAME) VALUES (1, 'Опаковка', 'оп.'), "
                                   "(2, 'ТАБЛЕТКИ', 'табл.')"));
        db->ExecSQL(QStringLiteral("INSERT INTO PRODUCER (ID, NAME, IS_ACTIVE) VALUES (1, 'СОФАРМА', 'T')"));
        for (int i = 0; i < 20; ++i) {
            const int id = i + 1;
            db->ExecSQL(QStringLiteral("INSERT INTO ARTICLE (ID, PRODUCER_ID, NAME, CYR_NAME, GENERICA, ATC_CODE, "
                                       "ACTIVE_QUANTITY, IS_DRUG) VALUES (%1, 1, 'АСПИРИН ТАБЛЕТКИ 500 MG', "
                                       "'АСПИРИН ТАБЛЕТКИ 500 MG', 'ACETYLSALICYLIC ACID', 'N02BA01', '500 MG', 'T')")
                            .arg(id));
            db->ExecSQL(QStringLiteral("INSERT INTO ARTICLE_NZOK (ID, NZOK_CODE, QUANTITY_PER_PACK, IS_FREE, "
                                       "REINBURSEMENT, IS_FULLY_PAID, IS_DIVISIBLE, PRODUCT_GROUP_ID, "
                                       "MEDICAL_ARTICLE_TYPE_ID, NZOK_GROUP, IS_ACTIVE) VALUES (%1, 'S%2', 20, 'F', "
                                       "1.25, 'F', 'F', 1, 0, 5, 'T')")
                            .arg(id)
                            .arg(i, 3, 10, QLatin1Char('0')));
            db->ExecSQL(QStringLiteral("INSERT INTO MEASURE (ARTICLE_ID, MEASURE_NAME_ID, FACTOR, IS_ATOMIC) VALUES "
                                       "(%1, 1, 1, 'F'), (%1, 2, 20, 'T')")
                            .arg(id));
        }
        for (int i = 0; i < 20; ++i)
            db->ExecSQL(QStringLiteral("INSERT INTO SUPPLIER (ID, STICKER, NAME) VALUES (%1, '%2', 'Стар')")
                            .arg(i + 1)
                            .arg(Sticker(i * 2)));
        RecordingOperator ui;
        EnsureHistoryMetadata(*db, ui);
    }

    // A folder holding the lists `from`.. of Lists().
    QString Folder(qsizetype from)
    {
        const QString folder = m_dir.path() + QStringLiteral("/list%1").arg(from);
        QDir().mkpath(folder);
        for (const ListFile &list : Lists().mid(from))
            WriteFileBytes(folder + QLatin1Char('/') + list.name, list.bytes);
        return folder;
    }

    // The contents of every request, oldest first, free of the numbers the
    // server gives (IDs): the object by its code or name, its copies and
    // status rows by count, the scripts of a system operation with the
    // articles by their code.
    QStringList Requests()
    {
        QStringList found;
        QSqlQuery q = db->OpenQuery(QStringLiteral("SELECT ID, NOM_ID, ACTION_ID, REMARK, NOM_KEY FROM ACTION_REQUEST ORDER BY ID"));
        while (q.next()) {
            const QString id = q.value(0).toString();
            const int kind = q.value(1).toInt();
            const QString key = q.value(4).toString();
            QString text = QStringLiteral("%1/%2/%3/status %4").arg(kind).arg(q.value(2).toInt()).arg(q.value(3).toString())
                               .arg(Value(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST_STATUS WHERE ACTION_REQUEST_ID = ") + id));
            const auto copies = [&](const char *table) {
                return QStringLiteral(" %1 %2").arg(QLatin1String(table), Value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE "
                                                                                   "ACTION_REQUEST_ID = %2").arg(QLatin1String(table), id)));
            };
            switch (kind) {
            case 1:
                text += QLatin1Char(' ') + Value(QStringLiteral("SELECT NZOK_CODE FROM ARTICLE_NZOK WHERE ID = ") + key)
                        + copies("NOM_UPDATE_ARTICLE") + copies("NOM_UPDATE_ARTICLE_NZOK") + copies("NOM_UPDATE_MEASURE");
                break;
            case 3:
                text += QLatin1Char(' ') + Value(QStringLiteral("SELECT STICKER FROM SUPPLIER WHERE ID = ") + key)
                        + copies("NOM_UPDATE_SUPPLIER");
                break;
            case 4:
                text += QLatin1Char(' ') + Value(QStringLiteral("SELECT NAME FROM PRODUCER WHERE ID = ") + key)
                        + copies("NOM_UPDATE_PRODUCER");
                break;
            case 5:
                text += QLatin1Char(' ') + Value(QStringLiteral("SELECT NAME FROM MEASURE_NAME WHERE ID = ") + key)
                        + copies("NOM_UPDATE_MEASURE_NAME");
                break;
            case 6:
                text += QLatin1Char('\n') + Script(QStringLiteral("fb_") + id) + QLatin1Char('\n')
                        + Script(QStringLiteral("my_") + id);
                break;
            }
            found << text;
        }
        return found;
    }

    // No object of the lists without its request, no request without its
    // status rows, copies and scripts, no period without a whole list.
    void ExpectNothingHalfWritten(qsizetype wholeFiles)
    {
        const QString orphans = QStringLiteral("SELECT COUNT(*) FROM %1 O WHERE O.ID > %2 AND NOT EXISTS (SELECT 1 FROM "
                                               "ACTION_REQUEST R WHERE R.NOM_ID = %3 AND R.NOM_KEY = O.ID)");
        EXPECT_EQ(Value(orphans.arg(QStringLiteral("ARTICLE")).arg(20).arg(1)), QStringLiteral("0"));
        EXPECT_EQ(Value(orphans.arg(QStringLiteral("PRODUCER")).arg(1).arg(4)), QStringLiteral("0"));
        EXPECT_EQ(Value(orphans.arg(QStringLiteral("MEASURE_NAME")).arg(2).arg(5)), QStringLiteral("0"));
        EXPECT_EQ(Value(orphans.arg(QStringLiteral("SUPPLIER")).arg(20).arg(3)), QStringLiteral("0"));
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST R WHERE (SELECT COUNT(*) FROM "
                                       "ACTION_REQUEST_STATUS S WHERE S.ACTION_REQUEST_ID = R.ID) <> 3")),
                  QStringLiteral("0"));
        static const QRegularExpression noCopy(QStringLiteral("NOM_UPDATE_\\w+ 0(\\s|$)"));
        for (const QString &request : Requests())
            EXPECT_FALSE(noCopy.match(request).hasMatch() || request.contains(QStringLiteral("<missing>")))
                << request.left(200).toStdString();
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM NHIF_PERIOD_CENTRAL")), wholeFiles > 0 ? QStringLiteral("1") : QStringLiteral("0"));
        // The script folder: the scripts of requests, whole, and at most the
        // harmless leftovers of requests that were never committed.
        static const QRegularExpression name(QStringLiteral("^(fb|my)_\\d+\\.sql(\\.\\w{6})?$"));
        for (const QString &file : QDir(scripts).entryList(QDir::Files | QDir::Hidden))
            EXPECT_TRUE(name.match(file).hasMatch()) << file.toStdString();
    }

    QString Value(const QString &sql) { return db->GetValue(sql).toString(); }
    // What the chain's processing does with the pending requests, as far as these tests need it.
    void ProcessRequests() { db->ExecSQL(QStringLiteral("UPDATE ACTION_REQUEST SET IS_PROCESSED = 'T'")); }
    QString Script(const QString &name)
    {
        QFile file(scripts + name + QStringLiteral(".sql"));
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("<missing>");
        QString text = Cp1251::decode(file.readAll());
        static const QRegularExpression article(QStringLiteral("article_id = (\\d+)"));
        QRegularExpressionMatch match;
        while ((match = article.match(text)).hasMatch())
            text.replace(match.capturedStart(), match.capturedLength(),
                         QStringLiteral("article code = ") + Value(QStringLiteral("SELECT NZOK_CODE FROM ARTICLE_NZOK WHERE ID = ") + match.captured(1)));
        return text;
    }

    TestDatabase database;
    std::unique_ptr<TDMBase> db;
    std::unique_ptr<TOptions> options;
    QString ini;
    QString scripts;

private:
    QTemporaryDir m_dir;
};

// The number of whole list files `requests` holds, when it is the
// requests of the first files of `perFile` and nothing more; -1 otherwise.
qsizetype WholeFiles(const QStringList &requests, const QList<QStringList> &perFile)
{
    QStringList prefix;
    for (qsizetype files = 0; files <= perFile.size(); ++files) {
        if (prefix == requests)
            return files;
        if (files < perFile.size())
            prefix += perFile.at(files);
    }
    return -1;
}

class WholeListCrashTest : public ::testing::Test
{
protected:
    QString Program() const { return cli.AppDir() + QStringLiteral("/kcentral-cli"); }

    // Runs the console program on `folder` of `chain` to its end, once the
    // chain has processed what was raised before (a run waits for that).
    void RunToTheEnd(Chain &chain, const QString &folder)
    {
        chain.ProcessRequests();
        QProcess run;
        run.start(Program(), {QStringLiteral("--config"), chain.ini, QStringLiteral("apply"), folder});
        ASSERT_TRUE(run.waitForFinished(600000));
        ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString()
                                     << run.readAllStandardOutput().right(2000).toStdString();
    }

    // The requests of each list of an uninterrupted run, file by file; a run
    // of the whole folder gives the same.
    void MakeReference()
    {
        {
            Chain chain;
            for (qsizetype file = 0; file < Lists().size(); ++file) {
                const QStringList before = chain.Requests();
                const QString folder = chain.Folder(file) + QStringLiteral("-one");
                QDir().mkpath(folder);
                const ListFile list = Lists().at(file);
                WriteFileBytes(folder + QLatin1Char('/') + list.name, list.bytes);
                RunToTheEnd(chain, folder);
                perFile << chain.Requests().mid(before.size());
                ASSERT_FALSE(perFile.last().isEmpty()) << list.name.toStdString();
            }
        }
        Chain chain;
        QElapsedTimer clock;
        clock.start();
        RunToTheEnd(chain, chain.Folder(0));
        runTime = clock.elapsed();
        ASSERT_EQ(WholeFiles(chain.Requests(), perFile), perFile.size()) << "one run applies the files in the same order";
        // The lists add drugs, producers, measure names and suppliers.
        const QString kinds = chain.Requests().join(QLatin1Char('\n'));
        for (const char *kind : {"\n1/1/", "\n3/1/", "\n4/1/", "\n5/1/"})
            EXPECT_TRUE(kinds.contains(QLatin1String(kind))) << kind;
    }

    // Whatever the interruption left is whole files; the files not there,
    // applied again, complete the requests of an uninterrupted run.
    qsizetype CheckAndComplete(Chain &chain, const QString &context)
    {
        SCOPED_TRACE(context.toStdString());
        const qsizetype whole = WholeFiles(chain.Requests(), perFile);
        EXPECT_GE(whole, 0) << "the requests are no whole files:\n"
                            << chain.Requests().join(QLatin1Char('\n')).right(3000).toStdString();
        if (whole < 0)
            return whole;
        chain.ExpectNothingHalfWritten(whole);
        if (whole < perFile.size())
            RunToTheEnd(chain, chain.Folder(whole));
        QStringList all;
        for (const QStringList &file : std::as_const(perFile))
            all += file;
        EXPECT_EQ(chain.Requests(), all);
        chain.ExpectNothingHalfWritten(perFile.size());
        return whole;
    }

    CliProgram cli;
    QList<QStringList> perFile;
    qint64 runTime = 0;
};

// A connection cut after the `occurrence`-th statement that starts with
// `start`; "COMMIT" also loses the commit's answer.
struct Cut
{
    const char *start;
    int occurrence;
};

const Cut kCuts[] = {
    {"INSERT INTO ARTICLE (", 2},           {"INSERT INTO ARTICLE_NZOK", 3},
    {"INSERT INTO MEASURE (", 5},           {"INSERT INTO PRODUCER", 1},
    {"INSERT INTO MEASURE_NAME", 2},        {"INSERT INTO SUPPLIER", 3},
    {"INSERT INTO ACTION_REQUEST ", 4},     {"INSERT INTO `ACTION_REQUEST_STATUS`", 7},
    {"INSERT INTO NOM_UPDATE_ARTICLE ", 2}, {"INSERT INTO NOM_UPDATE_MEASURE_NAME", 1},
    {"INSERT INTO NOM_UPDATE_SUPPLIER", 2}, {"INSERT INTO NHIF_PERIOD_CENTRAL", 1},
    {"COMMIT", 1},                          {"COMMIT", 3},
};

struct CutState
{
    QString start;
    int left = 0;
    std::unique_ptr<TOptions> *options = nullptr;
    bool cut = false;
};
CutState g_cut;

void CutAfter(TDMBase &db, const QString &statement)
{
    if (g_cut.cut || !statement.trimmed().startsWith(g_cut.start, Qt::CaseInsensitive) || --g_cut.left > 0)
        return;
    g_cut.cut = true;
    TDMBase killer(g_cut.options->get());
    killer.ExecSQL(QStringLiteral("KILL %1").arg(SessionID(db)));
    if (statement == QLatin1String("COMMIT"))
        throw EDatabaseError(QStringLiteral("Lost connection to server during query"));
}

} // namespace

TEST_F(WholeListCrashTest, KilledRunsOfEveryListKindLeaveWholeFiles)
{
    ASSERT_NO_FATAL_FAILURE(MakeReference());
    std::random_device seeder;
    const unsigned seed = seeder();
    std::mt19937 random(seed);
    std::uniform_int_distribution<qint64> moment(0, runTime);
    int whileRunning = 0;
    QList<qsizetype> wholeAtKill;
    for (int kill = 1; kill <= kKills; ++kill) {
        Chain chain;
        QProcess run;
        chain.ProcessRequests();
        run.start(Program(), {QStringLiteral("--config"), chain.ini, QStringLiteral("apply"), chain.Folder(0)});
        ASSERT_TRUE(run.waitForStarted());
        const qint64 at = moment(random);
        if (!run.waitForFinished(int(at))) {
            ++whileRunning;
            run.kill(); // SIGKILL
            run.waitForFinished();
        }
        // The server lets the killed program's transaction and lock go once it sees the connection end.
        for (int attempt = 0; attempt < 400; ++attempt) {
            try {
                const TRunLock free(*chain.db);
                break;
            } catch (const ERunLockHeld &) {
                QThread::msleep(25);
            }
        }
        wholeAtKill << CheckAndComplete(chain, QStringLiteral("kill %1 after %2 ms (seed %3)").arg(kill).arg(at).arg(seed));
    }
    QStringList counts;
    for (qsizetype whole : std::as_const(wholeAtKill))
        counts << QString::number(whole);
    std::printf("[ crash    ] %d kills (%d while the run was working) of a run of %lld ms over %lld lists; whole "
                "files at each kill: %s; seed %u\n",
                kKills, whileRunning, static_cast<long long>(runTime), static_cast<long long>(perFile.size()),
                qPrintable(counts.join(QLatin1Char(' '))), seed);
    EXPECT_GE(whileRunning, kKills / 2) << "the kills must land while the runs work";
}

TEST_F(WholeListCrashTest, ACutConnectionLeavesWholeFilesAfterEveryKindOfWrite)
{
    ASSERT_NO_FATAL_FAILURE(MakeReference());
    for (const Cut &c : kCuts) {
        Chain chain;
        g_cut = CutState{QLatin1String(c.start), c.occurrence, &chain.options, false};
        StatementHook = CutAfter;
        QString error;
        {
            TDMBase runDb(chain.options.get());
            RecordingOperator ui;
            TActualizationNZOK engine(runDb, *chain.options, ui);
            const QString folder = chain.Folder(0);
            try {
                for (const ListFile &list : Lists())
                    engine.ApplyFile(list.kind, folder + QLatin1Char('/') + list.name);
            } catch (const EKCentralError &e) {
                error = e.message();
            }
        }
        StatementHook = nullptr;
        EXPECT_TRUE(g_cut.cut) << c.start;
        EXPECT_FALSE(error.isEmpty()) << c.start;
        if (QLatin1String(c.start) == QLatin1String("COMMIT")) {
            EXPECT_TRUE(error.contains(QStringLiteral("но те са записани"))) << error.toStdString();
        }
        const qsizetype whole =
            CheckAndComplete(chain, QStringLiteral("cut after %1 #%2: %3").arg(QLatin1String(c.start)).arg(c.occurrence).arg(error));
        std::printf("[ cut      ] after %s #%d: %lld whole files\n", c.start, c.occurrence, static_cast<long long>(whole));
    }
}
