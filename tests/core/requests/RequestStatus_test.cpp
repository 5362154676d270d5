/*
 * Checks the request status report that TRequestStatusQuery reads from the request chain rows
 * filled at setup, together with the run folders and script files under the application folder.
 * Each test chooses a TRequestFilter and reads a report. It then checks the requests, which come
 * newest first with a total counted before the limit, and the per-pharmacy waiting counts. It also
 * checks the update file matched from run summaries, the per-request detail of scripts or object
 * copies, the JSON form, and the two accepted date forms.
 */
#include "OptionsDatabaseTest.h"
#include "QtPrinters.h"
#include "RequestChainRows.h"
#include "TestFiles.h"
#include "foundation/Cp1251.h"
#include "foundation/Errors.h"
#include "requests/RequestSources.h"
#include "requests/RequestStatus.h"
#include "updates/RunSummary.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

class RequestStatusTest : public OptionsDatabaseTest
{
protected:
    // The base SetUp must run first, since it provides db, database and options, which everything
    // below uses.
    void SetUp() override
    {
        OptionsDatabaseTest::SetUp();
        FillRequestChain(*db);
        // The folders end with a slash because PutRun and the tests append run stamps and file
        // names to them directly.
        updatesDir = database->AppDir() + QStringLiteral("/updates/");
        scriptsDir = database->AppDir() + QStringLiteral("/scripts/");
        QDir().mkpath(updatesDir);
        QDir().mkpath(scriptsDir);
        // The options text is CRLF-separated key=value lines pointing the query at the two folders
        // just created.
        UseOptions(QStringLiteral("NZOKUpdatesDir=%1\r\nSQLCmdFilesFolder=%2\r\n").arg(updatesDir, scriptsDir));
    }

    TRequestStatusReport Read(const TRequestFilter &filter)
    {
        // Builds a new query for every call, so a read made after changing rows or files within a
        // test starts from a new object.
        return TRequestStatusQuery(*db, *options).Read(filter);
    }

    static QList<int> Ids(const TRequestStatusReport &report)
    {
        QList<int> ids;
        // Keeps the report's order, so the cases compare order as well as membership.
        for (const TRequestRow &row : report.requests)
            ids << row.id;
        return ids;
    }

    // A run folder as an apply run leaves it: its log's first and last
    // lines and its summary, written by the summary's own writer.
    void PutRun(const QString &stamp, const QString &begin, const QString &end, const QList<TFileSummary> &files)
    {
        // The stamp names the run's folder, and the trailing slash lets the file names be appended
        // directly.
        const QString folder = updatesDir + stamp + QLatin1Char('/');
        QDir().mkpath(folder);
        // The log is written in Windows-1251 with CRLF line ends. Its first line carries the begin
        // time and its last line the end time, the two lines a run record is read from.
        WriteFileBytes(folder + QStringLiteral("process_info.log"),
                       Cp1251::encode(QStringLiteral("Начало на процеса: %1\r\nДиректория: %2\r\nКрай на процеса: %3\r\n")
                                          .arg(begin, folder, end)));
        TRunSummary summary;
        summary.files = files;
        // The summary text comes from TRunSummary::Text, so the reader under test parses exactly
        // what the writer produces.
        WriteFileBytes(folder + QStringLiteral("summary.txt"), Cp1251::encode(summary.Text()));
    }

    // The request map goes from an outer key to an inner key to a count. ReadRunRecord flattens it
    // into (outer, inner) pairs, so {1, {{1, 2}}} reads back as (1, 1) → 2.
    static TFileSummary File(const QString &name, const QMap<int, QMap<int, int>> &requests)
    {
        TFileSummary file;
        file.fileName = name;
        file.kindName = QStringLiteral("ном. доставчици");
        file.requests = requests;
        return file;
    }

    QString updatesDir;
    QString scriptsDir;
};

struct FilterCase
{
    const char *name;
    bool pending;
    int pharmacy;
    // A null date puts no lower bound on the action date.
    QDate since;
    // The cases use 0 to mean no limit.
    int limit;
    QList<int> ids;
    // The number of requests matching the filter before the limit cuts the list. In "the newest
    // two of all" it stays 5 while only ids 5 and 4 come back.
    int total;
};

} // namespace

TEST_F(RequestStatusTest, FiltersChooseTheRequestsNewestFirst)
{
    const QDate march5(2011, 3, 5);
    // A pharmacy of 0 selects all pharmacies. Pharmacy 9 has request rows but no PHARMACY row, and
    // still filters like any other.
    const FilterCase cases[] = {
        {"everything", false, 0, {}, 500, {5, 4, 3, 2, 1}, 5},
        {"pending: not processed or waiting somewhere", true, 0, {}, 500, {5, 3, 2}, 3},
        {"one pharmacy: the requests it has a row for", false, 2, {}, 500, {5, 4, 3, 2, 1}, 5},
        {"pending at pharmacy 1", true, 1, {}, 500, {3}, 1},
        {"pending at pharmacy 2", true, 2, {}, 500, {3, 2}, 2},
        {"pending at a pharmacy gone from PHARMACY", true, 9, {}, 500, {2}, 1},
        {"a pharmacy without rows", false, 4, {}, 500, {}, 0},
        {"since a day", false, 0, march5, 500, {5, 4, 3}, 3},
        {"since a day, pending", true, 0, march5, 500, {5, 3}, 2},
        {"since a day, pending at pharmacy 3", true, 3, march5, 500, {}, 0},
        {"the newest two of all", false, 0, {}, 2, {5, 4}, 5},
        {"no limit", false, 0, {}, 0, {5, 4, 3, 2, 1}, 5},
    };
    for (const FilterCase &c : cases) {
        // Names the case in each failure message, since all cases share one loop.
        SCOPED_TRACE(c.name);
        TRequestFilter filter;
        filter.pendingOnly = c.pending;
        filter.pharmacyID = c.pharmacy;
        filter.since = c.since;
        filter.limit = c.limit;
        const TRequestStatusReport report = Read(filter);
        EXPECT_EQ(Ids(report), c.ids);
        EXPECT_EQ(report.total, c.total);
    }
}

TEST_F(RequestStatusTest, EachRequestCountsItsDeliveredAndWaitingPharmacies)
{
    // The unfiltered list is newest first, ids 5, 4, 3, 2, 1, so index 2 is request 3 and index 3
    // is request 2.
    const TRequestStatusReport report = Read({});
    ASSERT_EQ(report.requests.size(), 5);
    const TRequestRow &editor = report.requests.at(2);
    EXPECT_EQ(editor.id, 3);
    EXPECT_EQ(editor.actionDate, QDateTime(QDate(2011, 3, 5), QTime(9, 0)));
    EXPECT_EQ(editor.nomID, 6);
    EXPECT_EQ(editor.actionID, 2);
    EXPECT_EQ(editor.destPharmID, 2);
    EXPECT_FALSE(editor.processed);
    EXPECT_EQ(editor.delivered, 1);
    EXPECT_EQ(editor.notDelivered, 2);
    // Request 2 has destination 0 and four pharmacy rows, one of them delivered.
    const TRequestRow &system = report.requests.at(3);
    EXPECT_EQ(system.remark, QStringLiteral("акт.НЗОК - сис.операции"));
    EXPECT_EQ(system.destPharmID, 0);
    EXPECT_EQ(system.delivered, 1);
    EXPECT_EQ(system.notDelivered, 3);
    // Any status other than 0 counts as delivered.
    EXPECT_EQ(report.requests.at(0).delivered, 3);
    EXPECT_EQ(report.requests.at(0).notDelivered, 0);
    EXPECT_TRUE(report.requests.at(1).processed);
}

TEST_F(RequestStatusTest, EveryPharmacyShowsHowManyWaitAndTheOldest)
{
    struct Wait
    {
        int id;
        QString name;
        int waiting;
        int oldest;
    };
    const struct
    {
        const char *name;
        int pharmacy;
        QDate since;
        QList<Wait> waits;
    } cases[] = {
        {"all pharmacies, also one gone from PHARMACY",
         0,
         {},
         {{1, QStringLiteral("Аптека Център"), 1, 3},
          {2, QStringLiteral("Аптека Изток"), 2, 2},
          {3, QStringLiteral("Аптека Запад"), 1, 2},
          {9, QString(), 1, 2}}},
        {"one pharmacy", 2, {}, {{2, QStringLiteral("Аптека Изток"), 2, 2}}},
        {"since a day",
         0,
         QDate(2011, 3, 5),
         {{1, QStringLiteral("Аптека Център"), 1, 3},
          {2, QStringLiteral("Аптека Изток"), 1, 3},
          {3, QStringLiteral("Аптека Запад"), 0, 0}}}, // 9 is gone and nothing waits for it
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TRequestFilter filter;
        filter.pharmacyID = c.pharmacy;
        filter.since = c.since;
        const QList<TPharmacyWait> waits = Read(filter).pharmacies;
        ASSERT_EQ(waits.size(), c.waits.size());
        for (qsizetype i = 0; i < waits.size(); ++i) {
            EXPECT_EQ(waits.at(i).pharmacyID, c.waits.at(i).id);
            EXPECT_EQ(waits.at(i).name, c.waits.at(i).name);
            EXPECT_EQ(waits.at(i).waiting, c.waits.at(i).waiting);
            EXPECT_EQ(waits.at(i).oldestID, c.waits.at(i).oldest);
        }
    }
    {
        // Requests since a day that do not follow one another in number.
        db->ExecSQL(QStringLiteral("UPDATE ACTION_REQUEST SET ACTION_DATE = '2011-03-06' WHERE ID = 2"));
        TRequestFilter filter;
        filter.since = QDate(2011, 3, 6);
        QList<int> waiting;
        for (const TPharmacyWait &wait : Read(filter).pharmacies)
            waiting << wait.pharmacyID << wait.waiting << wait.oldestID;
        EXPECT_EQ(waiting, (QList<int>{1, 0, 0, 2, 1, 2, 3, 1, 2, 9, 1, 2}));
        // Restores request 2's fixture date, which the checks below and the following tests
        // expect.
        db->ExecSQL(QStringLiteral("UPDATE ACTION_REQUEST SET ACTION_DATE = '2011-03-01 10:00:01' WHERE ID = 2"));
    }
    const QList<TPharmacyWait> waits = Read({}).pharmacies;
    // Pharmacy 1's oldest waiting request is 3 and pharmacy 2's is request 2, so the dates are
    // those two requests' action dates.
    EXPECT_EQ(waits.at(0).oldestDate, QDateTime(QDate(2011, 3, 5), QTime(9, 0)));
    EXPECT_EQ(waits.at(1).oldestDate, QDateTime(QDate(2011, 3, 1), QTime(10, 0, 1)));
}

// A request is named with an update file only when a run that began before it and ended after it
// has a summary. The summary's per-file counts must line up with the requests the run raised,
// taken in order. Any mismatch leaves the name empty.
TEST_F(RequestStatusTest, TheUpdateFileIsNamedOnlyWhereARunMatchesItsSummary)
{
    const QString stickers = QStringLiteral("STICKERS-01-03-2011.DDU");
    const QString drugs = QStringLiteral("DRUGS-01-03-2011.NDU");
    const QString begin = QStringLiteral("01.03.2011 09:59:59");
    const QString end = QStringLiteral("01.03.2011 10:00:02");
    // Request 1 is counted under key 4 and request 2 under key 6, so "producer" matches only
    // request 1 and "pack" only request 2.
    const QMap<int, QMap<int, int>> producer{{4, {{1, 1}}}};
    const QMap<int, QMap<int, int>> pack{{6, {{2, 1}}}};
    const QMap<int, QMap<int, int>> both{{4, {{1, 1}}}, {6, {{2, 1}}}};
    const struct
    {
        const char *name;
        QString end;
        QList<TFileSummary> files;
        QString first, second; // the files of requests 1 and 2
    } cases[] = {
        {"one file raised both", end, {File(stickers, both)}, stickers, stickers},
        {"two files, one request each", end, {File(drugs, producer), File(stickers, pack)}, drugs, stickers},
        {"the second file counts a request that is not there", end,
         {File(drugs, producer), File(stickers, {{6, {{2, 2}}}})}, drugs, QString()},
        {"kinds in another order than raised", end, {File(drugs, pack), File(stickers, producer)}, QString(), QString()},
        {"more requests raised than the summary counts", end, {File(drugs, producer)}, QString(), QString()},
        {"the run ended before the requests", QStringLiteral("01.03.2011 09:59:59"), {File(stickers, both)}, QString(),
         QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears every earlier run so that each case sees only its own folder. PutRun then creates
        // the folder again.
        QDir(updatesDir).removeRecursively();
        PutRun(QStringLiteral("20110301095959"), begin, c.end, c.files);
        const TRequestStatusReport report = Read({});
        // Index 4 is request 1 and index 3 is request 2, since the list is newest first.
        EXPECT_EQ(report.requests.at(4).updateFile, c.first);
        EXPECT_EQ(report.requests.at(3).updateFile, c.second);
        EXPECT_EQ(report.requests.at(2).updateFile, QString()); // the SQL editor's
    }
}

TEST_F(RequestStatusTest, ARunFolderIsReadAsTheRunWroteIt)
{
    // Two counts under key 1 and one under key 6 read back as three (outer, inner) pairs.
    TFileSummary file = File(QStringLiteral("DRUGS-01-03-2011.NDU"), {{1, {{1, 2}, {2, 5}}}, {6, {{2, 3}}}});
    file.newArticles = {QStringLiteral("Аспирин")};
    // The begin time is given as a date alone, which reads as midnight of that day.
    PutRun(QStringLiteral("20110301095959"), QStringLiteral("01.03.2011"), QStringLiteral("01.03.2011 10:00:02"),
           {file, File(QStringLiteral("MKB.NIU"), {})});
    const std::optional<TRunRecord> run = ReadRunRecord(updatesDir + QStringLiteral("20110301095959"));
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->begin, QDateTime(QDate(2011, 3, 1), QTime(0, 0)));
    EXPECT_EQ(run->end, QDateTime(QDate(2011, 3, 1), QTime(10, 0, 2)));
    ASSERT_EQ(run->files.size(), 2);
    EXPECT_EQ(run->files.at(0).name, QStringLiteral("DRUGS-01-03-2011.NDU"));
    const QMap<QPair<int, int>, int> requests{{{1, 1}, 2}, {{1, 2}, 5}, {{6, 2}, 3}};
    EXPECT_EQ(run->files.at(0).requests, requests);
    EXPECT_EQ(run->files.at(1).name, QStringLiteral("MKB.NIU"));
    // A file whose summary lists no requests is still kept as a file of the run, with a count of
    // 0.
    EXPECT_EQ(run->files.at(1).Count(), 0);
    // A run that is still going (no end line) is not read.
    WriteFileBytes(updatesDir + QStringLiteral("20110301095959/process_info.log"),
                   Cp1251::encode(QStringLiteral("Начало на процеса: 01.03.2011 09:59:59\r\n")));
    EXPECT_FALSE(ReadRunRecord(updatesDir + QStringLiteral("20110301095959")).has_value());
}

TEST_F(RequestStatusTest, ARequestOpensToItsScriptsOrItsObjectCopy)
{
    // Request 2 is a system operation, so its scripts are read from fb_2.sql and my_2.sql in the
    // scripts folder. Lines split at CRLF, and an empty file gives an empty list.
    WriteFileBytes(scriptsDir + QStringLiteral("fb_2.sql"), Cp1251::encode(QStringLiteral("UPDATE ARTICLE SET NAME = 'Я';\r\nCOMMIT;")));
    WriteFileBytes(scriptsDir + QStringLiteral("my_2.sql"), QByteArray());
    // Request 1 is an object request, and this row, keyed by ACTION_REQUEST_ID 1, becomes its
    // object copy.
    db->ExecSQL(QStringLiteral("INSERT INTO NOM_UPDATE_PRODUCER (ACTION_REQUEST_ID, ID, NAME, IS_ACTIVE) VALUES (1, 7, 'Актавис', 'T')"));
    TRequestStatusQuery query(*db, *options);

    const TRequestDetail pack = query.Detail(2);
    EXPECT_TRUE(pack.systemOperation);
    EXPECT_EQ(pack.firebirdScript, QStringList({QStringLiteral("UPDATE ARTICLE SET NAME = 'Я';"), QStringLiteral("COMMIT;")}));
    EXPECT_EQ(pack.mySQLScript, QStringList());
    EXPECT_EQ(pack.error, QString());
    EXPECT_EQ(pack.request.notDelivered, 3);

    // Request 3 has no script files, so the detail carries an error naming the missing fb_3.sql
    // rather than throwing.
    const TRequestDetail missing = query.Detail(3);
    EXPECT_TRUE(missing.systemOperation);
    EXPECT_TRUE(missing.error.contains(QStringLiteral("fb_3.sql"))) << missing.error.toStdString();

    const TRequestDetail producer = query.Detail(1);
    EXPECT_FALSE(producer.systemOperation);
    ASSERT_EQ(producer.copies.size(), 1);
    EXPECT_EQ(producer.copies.at(0).table, QStringLiteral("NOM_UPDATE_PRODUCER"));
    // The copy text starts with the table name, followed by one indented "column = value" line per
    // column. A NULL column prints as NULL.
    const QString text = producer.CopyText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("NOM_UPDATE_PRODUCER\n  ID = 7\n  NAME = Актавис\n  IS_ACTIVE = T\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("  TEL = NULL\n"))) << text.toStdString();

    EXPECT_EQ(query.Detail(5).CopyText(), QStringLiteral("Заявката няма копие на обекта.\n"));
    // Only an id with no request at all throws.
    EXPECT_THROW(query.Detail(77), EKCentralError);
}

TEST_F(RequestStatusTest, TheJsonFormCarriesEveryField)
{
    // The run's summary matches requests 1 and 2, so request 2 gets this file name in the JSON.
    PutRun(QStringLiteral("20110301095959"), QStringLiteral("01.03.2011 09:59:59"), QStringLiteral("01.03.2011 10:00:02"),
           {File(QStringLiteral("STICKERS-01-03-2011.DDU"), {{4, {{1, 1}}}, {6, {{2, 1}}}})});
    TRequestFilter filter;
    filter.pharmacyID = 2;
    filter.pendingOnly = true;
    // Pharmacy 2 with pending only leaves requests 3 and 2, newest first.
    const QJsonObject json = QJsonDocument::fromJson(Read(filter).Json().toUtf8()).object();
    EXPECT_EQ(json.value(QStringLiteral("total")).toInt(), 2);
    const QJsonArray requests = json.value(QStringLiteral("requests")).toArray();
    ASSERT_EQ(requests.size(), 2);
    const QJsonObject editor = requests.at(0).toObject();
    EXPECT_EQ(editor.value(QStringLiteral("id")).toInt(), 3);
    EXPECT_EQ(editor.value(QStringLiteral("date")).toString(), QStringLiteral("2011-03-05 09:00:00"));
    EXPECT_EQ(editor.value(QStringLiteral("kind")).toString(), QStringLiteral("системна операция"));
    EXPECT_EQ(editor.value(QStringLiteral("action")).toString(), QStringLiteral("промяна"));
    EXPECT_EQ(editor.value(QStringLiteral("dest_pharm_id")).toInt(), 2);
    // A request without an update file gets a JSON null rather than an empty string.
    EXPECT_TRUE(editor.value(QStringLiteral("update_file")).isNull());
    EXPECT_EQ(editor.value(QStringLiteral("delivered")).toInt(), 1);
    EXPECT_EQ(editor.value(QStringLiteral("not_delivered")).toInt(), 2);
    const QJsonObject engine = requests.at(1).toObject();
    EXPECT_EQ(engine.value(QStringLiteral("update_file")).toString(), QStringLiteral("STICKERS-01-03-2011.DDU"));
    // Request 2's destination is 0, and that comes out as null.
    EXPECT_TRUE(engine.value(QStringLiteral("dest_pharm_id")).isNull());
    EXPECT_EQ(engine.value(QStringLiteral("processed")).toBool(), false);
    const QJsonArray pharmacies = json.value(QStringLiteral("pharmacies")).toArray();
    ASSERT_EQ(pharmacies.size(), 1);
    EXPECT_EQ(pharmacies.at(0).toObject().value(QStringLiteral("waiting")).toInt(), 2);
    // Dates are written as "yyyy-MM-dd HH:mm:ss". Here it is the action date of request 2,
    // pharmacy 2's oldest waiting request.
    EXPECT_EQ(pharmacies.at(0).toObject().value(QStringLiteral("oldest_date")).toString(),
              QStringLiteral("2011-03-01 10:00:01"));
}

TEST(RequestDates, TheOperatorsTwoFormsAreRead)
{
    EXPECT_EQ(ParseRequestDate(QStringLiteral("05.03.2011")), QDate(2011, 3, 5));
    EXPECT_EQ(ParseRequestDate(QStringLiteral("2011-03-05")), QDate(2011, 3, 5));
    // A trailing character, an impossible day, another separator and a word all give an invalid
    // date rather than a partial parse.
    for (const char *bad : {"", "5.3.2011x", "31.02.2011", "2011/03/05", "вчера"})
        EXPECT_FALSE(ParseRequestDate(QString::fromUtf8(bad)).isValid()) << bad;
}
