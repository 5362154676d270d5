#include "QtPrinters.h"
#include "ScriptRequestsTest.h"
#include "business/SQLDataPack.h"
#include "db/ConnectionUnits.h"
#include "db/SideConnection.h"
#include "db/WholeTransaction.h"
#include "foundation/Errors.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class DMBaseUnitsTest : public ScriptRequestsTest
{
public:
    void TearDown() override
    {
        StatementHook = nullptr;
        ScriptRequestsTest::TearDown();
    }
    // What another desk sees committed.
    QStringList Committed()
    {
        std::unique_ptr<TDMBase> other = database->Connect();
        return FirstColumnTexts(*other, QStringLiteral("SELECT NAME FROM PRODUCER ORDER BY NAME"));
    }
    void Insert(const char *name)
    {
        db->ExecSQL(QStringLiteral("INSERT INTO PRODUCER (NAME) VALUES ('%1')").arg(QLatin1String(name)));
    }
    QString File(const char *name)
    {
        const QString fileName = database->AppDir() + QLatin1Char('/') + QLatin1String(name);
        WriteFileBytes(fileName, name);
        return fileName;
    }
    qint32 Raise()
    {
        return RaiseSystemOperation(*db, *options, {QStringLiteral("P;")}, {QStringLiteral("C;")}, QStringLiteral("r"), 0);
    }
    // Ends the connection's session from another one: the statement after it
    // finds the connection cut.
    void CutTheConnection()
    {
        std::unique_ptr<TDMBase> other = database->Connect();
        other->ExecSQL(QStringLiteral("KILL %1").arg(SessionID(*db)));
    }
    bool RequestExists(qint32 id)
    {
        std::unique_ptr<TDMBase> other = database->Connect();
        return other->HasRecords(QStringLiteral("SELECT ID FROM ACTION_REQUEST WHERE ID = %1").arg(id));
    }
    static QString Error(const std::function<void()> &work)
    {
        try {
            work();
        } catch (const EKCentralError &e) {
            return e.message();
        }
        return {};
    }
};

struct NestingCase
{
    bool commitInner;
    bool commitOuter;
    const char *committed;
};

const NestingCase kNestingCases[] = {
    {true, true, "A B C"},
    {false, true, "A C"},
    {true, false, ""},
    {false, false, ""},
};

} // namespace

// A unit inside a unit is a savepoint: it is taken back on its own, and
// nothing is committed before the outermost unit is.
TEST_F(DMBaseUnitsTest, UnitsNestAsSavepointsOfTheOutermostOne)
{
    for (const NestingCase &c : kNestingCases) {
        db->ExecSQL(QStringLiteral("DELETE FROM PRODUCER"));
        {
            TWholeTransaction outer(*db);
            Insert("A");
            {
                TWholeTransaction inner(*db);
                Insert("B");
                EXPECT_EQ(UnitDepth(*db), 2);
                if (c.commitInner)
                    inner.Commit();
            }
            Insert("C");
            EXPECT_TRUE(Committed().isEmpty()) << "nothing before the outermost commit";
            if (c.commitOuter)
                outer.Commit();
        }
        EXPECT_EQ(UnitDepth(*db), 0);
        EXPECT_EQ(Committed().join(QLatin1Char(' ')), QLatin1String(c.committed)) << c.commitInner << c.commitOuter;
    }
}

// The objects' own transactions are steps of the unit they run in; one left
// open is committed with its unit.
TEST_F(DMBaseUnitsTest, ObjectTransactionsAreStepsOfTheirUnit)
{
    TWholeTransaction unit(*db);
    db->StartTransaction();
    Insert("A");
    db->CommitTransaction();
    db->StartTransaction();
    Insert("B");
    db->RollbackTransaction();
    db->StartTransaction();
    Insert("C");
    EXPECT_TRUE(Committed().isEmpty());
    unit.Commit();
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(Committed(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
}

// A unit's files go with it when it is rolled back, also the files of the
// units inside it; a committed unit keeps them.
TEST_F(DMBaseUnitsTest, ScriptFilesGoWithTheirUnit)
{
    QString kept, innerGone, outerGone, allGone;
    {
        TWholeTransaction outer(*db);
        AddUnitFile(*db, kept = File("kept"));
        {
            TWholeTransaction inner(*db);
            AddUnitFile(*db, innerGone = File("inner"));
        }
        EXPECT_FALSE(QFile::exists(innerGone));
        EXPECT_TRUE(QFile::exists(kept)) << "an inner rollback keeps the outer unit's files";
        outer.Commit();
    }
    {
        TWholeTransaction outer(*db);
        AddUnitFile(*db, outerGone = File("outer"));
        TWholeTransaction inner(*db);
        AddUnitFile(*db, allGone = File("all"));
        inner.Commit();
    }
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_FALSE(QFile::exists(outerGone));
    EXPECT_FALSE(QFile::exists(allGone)) << "a committed inner unit goes with its outer one";
}

// Inside a unit a side connection is the unit's own connection: its writes
// commit or go with the unit.
TEST_F(DMBaseUnitsTest, ASideConnectionInsideAUnitIsTheUnitsOwn)
{
    TWholeTransaction unit(*db);
    TSideConnection side(*db, *options);
    EXPECT_EQ(&side.Db(), db.get());
    side.StartTransaction();
    Insert("A");
    side.RollbackTransaction();
    side.StartTransaction();
    Insert("B");
    side.CommitTransaction();
    EXPECT_TRUE(Committed().isEmpty());
    unit.Commit();
    EXPECT_EQ(Committed(), QStringList{QStringLiteral("B")});
}

// The server committed, the answer was lost: the request stays with both
// its scripts, and the message says the changes are written.
TEST_F(DMBaseUnitsTest, ACommitWhoseAnswerIsLostKeepsTheCommittedRequestsScripts)
{
    static DMBaseUnitsTest *test = nullptr;
    test = this;
    StatementHook = [](TDMBase &, const QString &statement) {
        if (statement != QLatin1String("COMMIT"))
            return;
        test->CutTheConnection();
        throw EDatabaseError(QStringLiteral("Lost connection to server during query"));
    };
    const QString error = Error([&] { Raise(); });
    StatementHook = nullptr;
    std::unique_ptr<TDMBase> other = database->Connect();
    const qint32 next = other->GetValue(QStringLiteral("SELECT MAX(ID) FROM ACTION_REQUEST")).toInt();
    ASSERT_GT(next, 0) << "the request is committed";
    EXPECT_TRUE(error.contains(QStringLiteral("но те са записани (заявка № %1 е в базата данни)").arg(next)))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("Lost connection to server during query"))) << error.toStdString();
    EXPECT_TRUE(RequestExists(next));
    EXPECT_EQ(FirebirdScript(next), QStringList{QStringLiteral("P;")});
    EXPECT_EQ(MySQLScript(next), QStringList{QStringLiteral("C;")});
}

// The connection was cut before the commit reached the server: nothing is
// committed, the scripts are removed, and the message says so.
TEST_F(DMBaseUnitsTest, ACommitCutBeforeTheServerRemovesTheScripts)
{
    qint32 request = 0;
    const QString error = Error([&] {
        TWholeTransaction unit(*db);
        request = Raise();
        CutTheConnection();
        unit.Commit();
    });
    EXPECT_TRUE(error.startsWith(QStringLiteral("Промените не са записани в базата данни: "))) << error.toStdString();
    ASSERT_GT(request, 0);
    EXPECT_FALSE(RequestExists(request));
    EXPECT_TRUE(QDir(scripts).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A step that cannot be taken back leaves the unit broken: nothing more is
// written on it, and its commit fails with nothing kept.
TEST_F(DMBaseUnitsTest, AUnitWhoseStepCannotBeTakenBackWritesNothingMore)
{
    const QString error = Error([&] {
        TWholeTransaction unit(*db);
        Insert("A");
        db->StartTransaction();
        // The transaction ends behind the unit's back (as after a deadlock, or a statement that commits).
        db->ExecSQL(QStringLiteral("COMMIT"));
        EXPECT_ANY_THROW(db->RollbackTransaction());
        EXPECT_ANY_THROW(Insert("B"));
        unit.Commit();
    });
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(UnitDepth(*db), 0);
    EXPECT_NO_THROW(Insert("C")) << "the connection serves again once the unit is over";
    EXPECT_EQ(Committed(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
}

// A unit begun inside a transaction the caller opened is a savepoint of it:
// the caller's transaction stays open, and its commit or rollback decides for
// the unit's rows and files.
TEST_F(DMBaseUnitsTest, AUnitInsideTheCallersTransactionIsTheCallersToDecide)
{
    for (const bool commit : {true, false}) {
        db->ExecSQL(QStringLiteral("DELETE FROM PRODUCER"));
        db->StartTransaction();
        Insert("A");
        QString file;
        {
            TWholeTransaction unit(*db);
            Insert("B");
            AddUnitFile(*db, file = File("unit"));
            {
                TWholeTransaction refused(*db);
                Insert("C");
            }
            unit.Commit();
        }
        EXPECT_TRUE(db->InTransaction());
        EXPECT_EQ(UnitDepth(*db), 0);
        EXPECT_TRUE(Committed().isEmpty());
        if (commit)
            db->CommitTransaction();
        else
            db->RollbackTransaction();
        EXPECT_EQ(Committed().join(QLatin1Char(' ')), commit ? QStringLiteral("A B") : QString()) << commit;
        EXPECT_EQ(QFile::exists(file), commit) << commit;
    }
}
