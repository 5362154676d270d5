// Writes that wait for the next round trip, and lookups that remember the
// rows they found, on the real server.
#include "QtPrinters.h"
#include "ScriptRequestsTest.h"
#include "db/ConnectionUnits.h"
#include "db/WholeTransaction.h"
#include "foundation/Errors.h"

#include <gtest/gtest.h>

namespace {

class DMBasePendingTest : public ScriptRequestsTest
{
public:
    void TearDown() override
    {
        StatementHook = nullptr;
        ScriptRequestsTest::TearDown();
    }
    QStringList Producers(TDMBase &on)
    {
        return FirstColumnTexts(on, QStringLiteral("SELECT NAME FROM PRODUCER WHERE NAME LIKE 'q%' ORDER BY ID"));
    }
    void Queue(const QString &name)
    {
        const QString quoted = QString(name).replace(QLatin1Char('\''), QStringLiteral("''"));
        db->QueueSQL(QStringLiteral("INSERT INTO PRODUCER (NAME) VALUES ('%1')").arg(quoted));
    }
    void RefuseProducer(const char *name)
    {
        db->ExecSQL(QStringLiteral("CREATE TRIGGER kc_refuse BEFORE INSERT ON PRODUCER FOR EACH ROW IF NEW.NAME = "
                                   "'%1' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused here'; END IF")
                        .arg(QLatin1String(name)));
    }
};

// Queued writes keep their order with the statements that read, run only
// inside a unit, and a read sees them; the new ID is the last insert's.
TEST_F(DMBasePendingTest, QueuedWritesGoOutInOrderBeforeTheNextRead)
{
    Queue(QStringLiteral("q0")); // outside a unit: at once
    std::unique_ptr<TDMBase> other = database->Connect();
    EXPECT_EQ(Producers(*other), QStringList{QStringLiteral("q0")});
    {
        TWholeTransaction unit(*db);
        Queue(QStringLiteral("q1"));
        Queue(QStringLiteral("q2; it's \"quoted\" -- not a comment"));
        db->QueueSQL(QStringLiteral("INSERT INTO PRODUCER (NAME) VALUES ('q3');  "));
        const qint64 id = db->GetLastInsertID();
        EXPECT_EQ(db->GetValue(QStringLiteral("SELECT NAME FROM PRODUCER WHERE ID = %1").arg(id)).toString(),
                  QStringLiteral("q3"));
        Queue(QStringLiteral("q4"));
        EXPECT_EQ(Producers(*db), (QStringList{QStringLiteral("q0"), QStringLiteral("q1"),
                                               QStringLiteral("q2; it's \"quoted\" -- not a comment"),
                                               QStringLiteral("q3"), QStringLiteral("q4")}));
        Queue(QStringLiteral("q5"));
        unit.Commit();
    }
    EXPECT_EQ(Producers(*other).size(), 6);
}

// A queued write that fails raises the server's message with its own
// statement; the writes before it stand, the ones after it never ran, and
// its unit is rolled back whole.
TEST_F(DMBasePendingTest, AFailedQueuedWriteFailsWithItsOwnStatement)
{
    RefuseProducer("q2");
    QString statement;
    QString message;
    {
        TWholeTransaction file(*db);
        Queue(QStringLiteral("q0"));
        try {
            TWholeTransaction record(*db);
            Queue(QStringLiteral("q1"));
            Queue(QStringLiteral("q2"));
            Queue(QStringLiteral("q3"));
            record.Commit();
        } catch (const EDatabaseError &e) {
            statement = e.statement();
            message = e.message();
        }
        Queue(QStringLiteral("q4"));
        file.Commit();
    }
    EXPECT_EQ(statement, QStringLiteral("INSERT INTO PRODUCER (NAME) VALUES ('q2')"));
    EXPECT_TRUE(message.contains(QStringLiteral("refused here"))) << message.toStdString();
    EXPECT_EQ(Producers(*db), (QStringList{QStringLiteral("q0"), QStringLiteral("q4")}));
    EXPECT_EQ(UnitDepth(*db), 0);
}

// An object's step that a failed write before it surfaces in takes back
// nothing of what came before the step (its savepoint was never set, and an
// older one of the same name must not be rolled back to); the error goes on.
TEST_F(DMBasePendingTest, AStepWhoseSavepointNeverRanTakesNothingBack)
{
    RefuseProducer("q3");
    TWholeTransaction file(*db);
    {
        TWholeTransaction record(*db);
        db->StartTransaction();
        Queue(QStringLiteral("q1"));
        db->CommitTransaction(); // its savepoint stays on the server
        Queue(QStringLiteral("q2"));
        record.Commit();
    }
    QString message;
    try {
        TWholeTransaction record(*db);
        Queue(QStringLiteral("q3"));
        db->StartTransaction();
        try {
            Queue(QStringLiteral("q4"));
            db->GetLastInsertID();
            db->CommitTransaction();
        } catch (...) {
            db->RollbackTransaction();
            throw;
        }
        record.Commit();
    } catch (const EDatabaseError &e) {
        message = e.message();
    }
    EXPECT_TRUE(message.contains(QStringLiteral("refused here"))) << message.toStdString();
    file.Commit();
    EXPECT_EQ(Producers(*db), (QStringList{QStringLiteral("q1"), QStringLiteral("q2")}));
}

// The lookups of producers, shelves and measure names ask once per
// transaction for a row they found, forget it when something is rolled back
// or a statement may remove it, and always ask again for a row not found.
TEST_F(DMBasePendingTest, FoundRowsAreAskedOncePerTransaction)
{
    db->ExecSQL(QStringLiteral("INSERT INTO PRODUCER (ID, NAME) VALUES (70, 'q70')"));
    QStringList asked;
    static QStringList *log = nullptr;
    log = &asked;
    StatementHook = [](TDMBase &, const QString &sql) {
        if (sql.startsWith(QLatin1String("SELECT ID FROM PRODUCER")))
            *log << sql.mid(sql.lastIndexOf(QLatin1Char(' ')) + 1);
    };
    EXPECT_TRUE(db->ProducerExists(70));
    EXPECT_TRUE(db->ProducerExists(70)); // no transaction: asked each time
    TWholeTransaction file(*db);
    EXPECT_TRUE(db->ProducerExists(70));
    EXPECT_TRUE(db->ProducerExists(70));
    EXPECT_FALSE(db->ProducerExists(71));
    db->ExecSQL(QStringLiteral("INSERT INTO PRODUCER (ID, NAME) VALUES (71, 'q71')"));
    EXPECT_TRUE(db->ProducerExists(71));
    EXPECT_TRUE(db->ProducerExists(71));
    {
        TWholeTransaction record(*db);
        EXPECT_TRUE(db->ProducerExists(71));
    } // rolled back
    EXPECT_TRUE(db->ProducerExists(71));
    db->QueueSQL(QStringLiteral("DELETE FROM PRODUCER WHERE ID = 70"));
    EXPECT_FALSE(db->ProducerExists(70));
    file.Commit();
    EXPECT_EQ(asked, (QStringList{QStringLiteral("70"), QStringLiteral("70"), QStringLiteral("70"),
                                  QStringLiteral("71"), QStringLiteral("71"), QStringLiteral("71"),
                                  QStringLiteral("70")}));
}

} // namespace
