/*
 * Tests TSQLDataPack, which carries a Firebird script (SQLFB) and a MySQL script (SQLMy) as lists
 * of lines. Raising a pack through CreateActionRequest writes both scripts as fb_<id>.sql and
 * my_<id>.sql into the SQLCmdFilesFolder set up by the fixture. LoadFromNomUpdateTable reads them
 * back together with the request's remark. The tests cover file encoding and line joining, and a
 * system command that replaces the files on loading. They also cover removing a request whose
 * files could not be written, and a second connection that must never see a request before its
 * files. Finally they cover running the MySQL script through SaveToDB and the stream layout.
 */
#include "QtPrinters.h"
#include "ScriptRequestsTest.h"
#include "TestFiles.h"
#include "business/BinaryValueStream.h"
#include "business/SQLDataPack.h"
#include "foundation/AppOptions.h"
#include "foundation/Cp1251.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class SQLDataPackTest : public ScriptRequestsTest
{
protected:
    // Raises `pack` the way its users do: ID 0, then the request.
    int Raise(TSQLDataPack &pack, const QString &remark = QStringLiteral("акт.НЗОК - сис.операции"))
    {
        pack.SetID(0);
        QString error;
        EXPECT_TRUE(TNomenclatureObject::CreateActionRequest(pack, remark, 0, error)) << error.toStdString();
        // The request's ID names the two script files, fb_<id>.sql and my_<id>.sql.
        return pack.ActionRequestID;
    }
};

} // namespace

TEST_F(SQLDataPackTest, ARaisedPackIsAnUpdateRequestWithItsScriptFiles)
{
    for (bool parameters : {true, false}) {
        // Both option forms must produce the same files and load back the same lines.
        UseOptions(QStringLiteral("SQLCmdFilesFolder=%1\r\nUseParametersInSQLStatements=%2\r\n")
                       .arg(scripts)
                       .arg(parameters ? 1 : 0));
        TSQLDataPack pack(*db, *options);
        // The empty line in the middle must survive the round trip as an empty line.
        pack.SQLFB << QStringLiteral("UPDATE ARTICLE SET NAME = 'Аналгин' WHERE ID = 1;") << QString()
                   << QStringLiteral("EXECUTE PROCEDURE SP_NOTIFY_ALL_OF('LAST_UPD_DRUGS');");
        pack.SQLMy << QStringLiteral("UPDATE ARTICLE SET NAME = 'Аналгин' WHERE ID = 1;/*stmt_lim*/");
        const int id = Raise(pack);
        ASSERT_GT(id, 0);
        // CONCAT runs NOM_ID 6, ACTION_ID 2, NOM_KEY 0 and IS_PROCESSED F together, so the
        // expected text is "620F" followed by the remark.
        EXPECT_EQ(db->GetValue(QStringLiteral("SELECT CONCAT(NOM_ID, ACTION_ID, NOM_KEY, IS_PROCESSED, REMARK) FROM "
                                              "ACTION_REQUEST WHERE ID = %1")
                                   .arg(id))
                      .toString(),
                  QStringLiteral("620Fакт.НЗОК - сис.операции"));
        EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST_STATUS WHERE ACTION_REQUEST_ID = %1")
                                   .arg(id))
                      .toInt(),
                  2);
        // Windows-1251, the lines joined by CR LF with no break after the last.
        EXPECT_EQ(ReadFileBytes(scripts + QStringLiteral("/fb_%1.sql").arg(id)),
                  Cp1251::encode(QStringLiteral("UPDATE ARTICLE SET NAME = 'Аналгин' WHERE ID = 1;\r\n\r\n"
                                                "EXECUTE PROCEDURE SP_NOTIFY_ALL_OF('LAST_UPD_DRUGS');")));
        // The single MySQL line is written as is, with no CR LF appended.
        EXPECT_EQ(ReadFileBytes(scripts + QStringLiteral("/my_%1.sql").arg(id)),
                  QByteArray("UPDATE ARTICLE SET NAME = '\xc0\xed\xe0\xeb\xe3\xe8\xed' WHERE ID = 1;/*stmt_lim*/"));

        TSQLDataPack loaded(*db, *options);
        ASSERT_TRUE(loaded.LoadFromNomUpdateTable(id));
        EXPECT_EQ(loaded.Remark, QStringLiteral("акт.НЗОК - сис.операции"));
        // Loading splits the files back into the same lines, the empty one included.
        EXPECT_EQ(loaded.SQLFB, pack.SQLFB);
        EXPECT_EQ(loaded.SQLMy, pack.SQLMy);
    }
    // Raising never runs the central script.
    EXPECT_EQ(Count(QStringLiteral("ARTICLE")), 0);
}

TEST_F(SQLDataPackTest, AnEmptyScriptGivesAnEmptyFileAndTheFolderGetsItsSeparator)
{
    // The folder option has no trailing separator, so the file names found below show that one is
    // added.
    ASSERT_FALSE(scripts.endsWith(QLatin1Char('/')));
    TSQLDataPack pack(*db, *options);
    pack.SQLFB << QStringLiteral("SELECT 1 FROM RDB$DATABASE;");
    const int id = Raise(pack);
    const QByteArray empty;
    // The MySQL script is empty, yet its file is still written, with zero bytes.
    EXPECT_EQ(ReadFileBytes(scripts + QStringLiteral("/my_%1.sql").arg(id)), empty);
    EXPECT_EQ(ReadFileBytes(scripts + QStringLiteral("/fb_%1.sql").arg(id)), QByteArray("SELECT 1 FROM RDB$DATABASE;"));
    // Exactly the two script files exist in the folder, nothing more.
    EXPECT_EQ(QDir(scripts).entryList(QDir::Files).size(), 2);
}

TEST_F(SQLDataPackTest, ASystemCommandIsLoadedAsACommentInsteadOfTheFiles)
{
    TSQLDataPack pack(*db, *options);
    pack.SQLFB << QStringLiteral("from the file");
    pack.SQLMy << QStringLiteral("from the file");
    const int id = Raise(pack, QStringLiteral("команда"));
    // Once SYS_CMD is set on the request, loading takes the command instead of the script files.
    db->ExecSQL(QStringLiteral("UPDATE ACTION_REQUEST SET SYS_CMD = 'restart' WHERE ID = %1").arg(id));

    TSQLDataPack loaded(*db, *options);
    ASSERT_TRUE(loaded.LoadFromNomUpdateTable(id));
    EXPECT_EQ(loaded.Remark, QStringLiteral("команда"));
    // The command arrives as a single commented line in SQLFB, wrapped in kzq_command tags, and
    // SQLMy stays empty.
    EXPECT_EQ(loaded.SQLFB, QStringList{QStringLiteral("/* <kzq_command>restart</kzq_command> */")});
    EXPECT_TRUE(loaded.SQLMy.isEmpty());

    // A CR LF inside the command splits it into two lines on loading, with the opening tag on the
    // first and the closing tag on the last.
    db->ExecSQL(QStringLiteral("UPDATE ACTION_REQUEST SET SYS_CMD = CONCAT('a', CHAR(13), CHAR(10), 'b') WHERE ID = %1").arg(id));
    ASSERT_TRUE(loaded.LoadFromNomUpdateTable(id));
    EXPECT_EQ(loaded.SQLFB, (QStringList{QStringLiteral("/* <kzq_command>a"), QStringLiteral("b</kzq_command> */")}));
}

TEST_F(SQLDataPackTest, AMissingScriptFileIsAnError)
{
    TSQLDataPack pack(*db, *options);
    const int id = Raise(pack);
    // Removing only the MySQL file is enough to make loading throw.
    ASSERT_TRUE(QFile::remove(scripts + QStringLiteral("/my_%1.sql").arg(id)));
    TSQLDataPack loaded(*db, *options);
    EXPECT_THROW(loaded.LoadFromNomUpdateTable(id), EKCentralError);
    // A request that does not exist has an empty remark and no files either.
    EXPECT_THROW(loaded.LoadFromNomUpdateTable(999), EKCentralError);
    // The remark is left empty even though loading threw.
    EXPECT_EQ(loaded.Remark, QString());
}

// The MySQL script runs statement by statement; blank pieces between markers are skipped.
TEST_F(SQLDataPackTest, SaveToDBRunsEveryStatementOfTheCentralScript)
{
    db->ExecSQL(QStringLiteral("CREATE TABLE RUN_LOG (ID INT AUTO_INCREMENT PRIMARY KEY, WHAT VARCHAR(10))"));
    TSQLDataPack pack(*db, *options);
    // Split at the markers, these lines give the two inserts and a blank piece between them, which
    // is not run.
    pack.SQLMy << QStringLiteral("INSERT INTO RUN_LOG (WHAT) VALUES ('A')/*stmt_lim*/") << QStringLiteral("/*stmt_lim*/")
               << QStringLiteral("INSERT INTO RUN_LOG (WHAT) VALUES ('B')");
    QString error;
    EXPECT_TRUE(pack.SaveToDB(error));
    EXPECT_EQ(error, QString());
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT GROUP_CONCAT(WHAT ORDER BY ID SEPARATOR '') FROM RUN_LOG")).toString(),
              QStringLiteral("AB"));

    // A failing statement: false with the database's message; what ran before it stays.
    pack.SQLMy = QStringList{QStringLiteral("INSERT INTO RUN_LOG (WHAT) VALUES ('C');/*stmt_lim*/"),
                             QStringLiteral("INSERT INTO NO_SUCH_TABLE VALUES (1);/*stmt_lim*/"),
                             QStringLiteral("INSERT INTO RUN_LOG (WHAT) VALUES ('D');/*stmt_lim*/")};
    EXPECT_FALSE(pack.SaveToDB(error));
    // The database's message names the missing table; it is matched ignoring case.
    EXPECT_TRUE(error.contains(QLatin1String("no_such_table"), Qt::CaseInsensitive)) << error.toStdString();
    // C ran before the failing statement and stays; D came after it and never ran.
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT GROUP_CONCAT(WHAT ORDER BY ID SEPARATOR '') FROM RUN_LOG")).toString(),
              QStringLiteral("ABC"));

    // Inside a transaction of the caller the failure rolls it back.
    db->StartTransaction();
    // The same failure inside a started transaction ends that transaction.
    EXPECT_FALSE(pack.SaveToDB(error));
    EXPECT_FALSE(db->InTransaction());
    // Still 3 rows (A, B, C): the C inserted again inside the transaction was rolled back.
    EXPECT_EQ(Count(QStringLiteral("RUN_LOG")), 3);

    pack.SQLMy.clear();
    // An empty script runs nothing and succeeds.
    EXPECT_TRUE(pack.SaveToDB(error));
}

// A request whose scripts could not be written is removed with its status rows and files.
TEST_F(SQLDataPackTest, NoRequestStaysWithoutItsScriptFiles)
{
    struct Case
    {
        const char *name;
        std::function<void(TSQLDataPack &)> prepare;
    };
    // The next AUTO_INCREMENT of ACTION_REQUEST is the ID the first case's request will get, so
    // that case can block its my_<id>.sql in advance.
    const QString next = db->GetValue(QStringLiteral("SELECT AUTO_INCREMENT FROM information_schema.TABLES WHERE "
                                                     "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'action_request'"))
                             .toString();
    const Case cases[] = {
        // The MySQL file cannot be written after the Firebird file was.
        {"blocked my file", [&](TSQLDataPack &) { QDir(scripts).mkpath(QStringLiteral("my_%1.sql").arg(next)); }},
        // A character outside Windows-1251.
        {"unencodable", [](TSQLDataPack &pack) { pack.SQLFB << QStringLiteral("SELECT '€✓' FROM RDB$DATABASE;"); }},
        // No folder can be made where a file stands.
        {"no folder", [&](TSQLDataPack &) { BlockScripts(); }},
    };
    for (const Case &c : cases) {
        TSQLDataPack pack(*db, *options);
        c.prepare(pack);
        // Each case raises a fresh pack carrying only the prepared Firebird lines.
        TSQLDataPack raised(*db, *options);
        raised.SQLFB = pack.SQLFB;
        raised.SetID(0);
        QString error;
        EXPECT_FALSE(TNomenclatureObject::CreateActionRequest(raised, {}, 0, error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        // ActionRequestID is back at -1 after the failed raise.
        EXPECT_EQ(raised.ActionRequestID, -1) << c.name;
        // Both request tables are empty after every case, so each failure removes its request and
        // its status rows.
        EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST")), 0) << c.name;
        EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST_STATUS")), 0) << c.name;
        // A script file written before the failure is deleted as well.
        EXPECT_TRUE(QDir(scripts).entryList(QDir::Files).isEmpty()) << c.name;
    }
}

// Another desk (the chain's processor) watching the request table never sees
// a request before both its script files are complete: the rows are committed
// only after the files are in place.
TEST_F(SQLDataPackTest, ARequestIsVisibleOnlyWithItsScriptFiles)
{
    // Enough raises for the watcher to poll between many of them.
    constexpr int kPacks = 60;
    std::atomic<bool> done = false;
    std::atomic<int> seen = 0;
    QStringList incomplete; // written by the watcher only, read after it ended
    std::string watchError;
    // Looks at every new request once and reads its scripts at that moment.
    const auto watch = [&] {
        // The watcher uses its own TDMBase, separate from db, so it reads the request table as
        // another connection would.
        TDMBase watching(options.get());
        qint32 last = 0;
        // The loop ends only after a full pass that began with done already true, so the last
        // raised request is still looked at.
        for (bool finished = false; !finished;) {
            finished = done; // one more look after the last pack was raised
            QSqlQuery rows = watching.OpenQuery(
                QStringLiteral("SELECT ID FROM ACTION_REQUEST WHERE ID > %1 ORDER BY ID").arg(last));
            while (rows.next()) {
                // last moves to each ID seen, so the next query returns only newer requests and
                // each request is counted once.
                last = rows.value(0).toInt();
                ++seen;
                for (const QString &prefix : {QStringLiteral("/fb_"), QStringLiteral("/my_")}) {
                    QFile script(scripts + prefix + QString::number(last) + QStringLiteral(".sql"));
                    // A file that is missing and one not yet fully written both count as
                    // incomplete.
                    if (!script.open(QIODevice::ReadOnly) || script.readAll() != QByteArray("SELECT 1;/*stmt_lim*/"))
                        incomplete << script.fileName();
                }
            }
        }
    };
    // Exceptions are caught inside the thread and handed over through watchError, because one
    // escaping a std::thread ends the program.
    std::thread watcher([&] {
        try {
            watch();
        } catch (const std::exception &e) {
            watchError = e.what();
        }
    });
    for (int i = 0; i < kPacks; ++i) {
        TSQLDataPack pack(*db, *options);
        pack.SQLFB << QStringLiteral("SELECT 1;/*stmt_lim*/");
        pack.SQLMy << QStringLiteral("SELECT 1;/*stmt_lim*/");
        Raise(pack);
    }
    // Set only after the last raise has returned; the watcher then makes its final pass.
    done = true;
    watcher.join();
    EXPECT_EQ(watchError, std::string());
    // Every raised request must have been seen exactly once.
    EXPECT_EQ(seen, kPacks);
    EXPECT_TRUE(incomplete.isEmpty()) << incomplete.join(QLatin1Char(' ')).toStdString();
}

TEST_F(SQLDataPackTest, TheSerialisedFormListsRemarkAndLines)
{
    TSQLDataPack pack(*db, *options);
    pack.Remark = QStringLiteral("R");
    pack.SQLFB << QStringLiteral("line 1") << QStringLiteral("line 2");
    TBinaryValueWriter writer;
    pack.WriteToStream(writer);

    // The layout is read back in order: the remark, the count and lines of SQLFB, then the count
    // of SQLMy, 0 here, and nothing after.
    TBinaryValueReader values(writer.Bytes());
    EXPECT_EQ(values.ReadString(), QStringLiteral("R"));
    EXPECT_EQ(values.ReadInteger(), 2);
    EXPECT_EQ(values.ReadString(), QStringLiteral("line 1"));
    EXPECT_EQ(values.ReadString(), QStringLiteral("line 2"));
    EXPECT_EQ(values.ReadInteger(), 0);
    EXPECT_TRUE(values.AtEnd());

    TSQLDataPack copy(*db, *options);
    // Reading replaces the old state: the ID goes to -1 and the old SQLMy line is gone.
    copy.SetID(5);
    copy.SQLMy << QStringLiteral("old");
    TBinaryValueReader reader(writer.Bytes());
    copy.ReadFromStream(reader);
    EXPECT_EQ(copy.GetID(), -1);
    EXPECT_EQ(copy.Remark, QStringLiteral("R"));
    EXPECT_EQ(copy.SQLFB, pack.SQLFB);
    EXPECT_TRUE(copy.SQLMy.isEmpty());

    // A negative line count is refused.
    TBinaryValueWriter bad;
    bad.WriteString(QStringLiteral("R"));
    // A count of -1 must throw EValueStreamError instead of reading lines.
    bad.WriteInteger(-1);
    TBinaryValueReader badReader(bad.Bytes());
    EXPECT_THROW(copy.ReadFromStream(badReader), EValueStreamError);
}
