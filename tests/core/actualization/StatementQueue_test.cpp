#include "ActualizationFixture.h"

#include "db/EnvVarNames.h"
#include "foundation/Errors.h"

namespace {

using StatementQueueTest = ActualizationTest;

} // namespace

TEST_F(StatementQueueTest, APairWithoutCentralStatementServesBothDatabases)
{
    engine->QueueStatement(QStringLiteral("P1"), QStringLiteral("C1"));
    engine->QueueStatement(QStringLiteral("P2"), QString());
    engine->QueuePharmacyStatement(QStringLiteral("P3"));
    EXPECT_EQ(engine->PharmacySQL(), (QStringList{QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")}));
    // An empty central statement is replaced by the pharmacy text, which is why P2 appears on both
    // sides, while P3 adds nothing on the central side.
    EXPECT_EQ(engine->CentralSQL(), (QStringList{QStringLiteral("C1/*stmt_lim*/"), QStringLiteral("P2/*stmt_lim*/")}));
    // Queuing alone raises nothing; a request appears only on a flush or when the limit is
    // reached.
    EXPECT_TRUE(Requests().isEmpty());

    engine->FlushStatements();
    ASSERT_EQ(Requests().size(), 1);
    const int id = Requests().first();
    EXPECT_EQ(FirebirdScript(id), (QStringList{QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")}));
    EXPECT_EQ(MySQLScript(id), (QStringList{QStringLiteral("C1/*stmt_lim*/"), QStringLiteral("P2/*stmt_lim*/")}));
    // DEST_PHARM_ID is null, which the COALESCE renders as the trailing '-'.
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT CONCAT(NOM_ID, ACTION_ID, NOM_KEY, REMARK, COALESCE(DEST_PHARM_ID, "
                                          "'-')) FROM ACTION_REQUEST"))
                  .toString(),
              QStringLiteral("620акт.НЗОК - сис.операции-"));
    EXPECT_TRUE(engine->PharmacySQL().isEmpty());
    EXPECT_TRUE(engine->CentralSQL().isEmpty());

    // Nothing pending: no request.
    engine->FlushStatements();
    EXPECT_EQ(Requests().size(), 1);
}

// A request holds at most 301 pharmacy statements; the 302nd waits for the next one.
TEST_F(StatementQueueTest, ThreeHundredAndTwoStatementsGiveOneFullRequestAndOnePending)
{
    // A request is raised as soon as the pharmacy list reaches 301. P1..P301 go out, and P302/C302
    // stay pending.
    for (int i = 1; i <= 302; ++i)
        engine->QueueStatement(QStringLiteral("P%1").arg(i), QStringLiteral("C%1").arg(i));
    ASSERT_EQ(Requests().size(), 1);
    const QStringList firebird = FirebirdScript(Requests().first());
    const QStringList mysql = MySQLScript(Requests().first());
    ASSERT_EQ(firebird.size(), 301);
    ASSERT_EQ(mysql.size(), 301);
    EXPECT_EQ(firebird.first(), QStringLiteral("P1"));
    EXPECT_EQ(firebird.last(), QStringLiteral("P301"));
    EXPECT_EQ(mysql.last(), QStringLiteral("C301/*stmt_lim*/"));
    EXPECT_EQ(engine->PharmacySQL(), QStringList{QStringLiteral("P302")});
    EXPECT_EQ(engine->CentralSQL(), QStringList{QStringLiteral("C302/*stmt_lim*/")});

    // Pharmacy statements alone count too.
    for (int i = 0; i < 300; ++i)
        engine->QueuePharmacyStatement(QStringLiteral("H%1").arg(i));
    ASSERT_EQ(Requests().size(), 2);
    EXPECT_EQ(FirebirdScript(Requests().last()).size(), 301);
    // The H statements add nothing central, so the second central script holds only C302.
    EXPECT_EQ(MySQLScript(Requests().last()), QStringList{QStringLiteral("C302/*stmt_lim*/")});
    EXPECT_TRUE(engine->PharmacySQL().isEmpty());
}

TEST_F(StatementQueueTest, ResetFlushesOnlyWhenAsked)
{
    engine->QueueStatement(QStringLiteral("P1"), QString());
    // With false, the pending statements are discarded and no request is raised.
    engine->ResetStatements(false);
    EXPECT_TRUE(engine->PharmacySQL().isEmpty());
    EXPECT_TRUE(engine->CentralSQL().isEmpty());
    EXPECT_TRUE(Requests().isEmpty());

    engine->QueueStatement(QStringLiteral("P2"), QString());
    // With true, the pending statements are flushed into a request before the queue is cleared.
    engine->ResetStatements(true);
    ASSERT_EQ(Requests().size(), 1);
    EXPECT_EQ(FirebirdScript(Requests().first()), QStringList{QStringLiteral("P2")});
}

TEST_F(StatementQueueTest, ARefusedRequestRaisesTheEngineErrorAndKeepsTheStatements)
{
    BlockScripts();
    engine->QueueStatement(QStringLiteral("P1"), QString());
    try {
        engine->FlushStatements();
        ADD_FAILURE();
    } catch (const EKCentralError &e) {
        // The fixed prefix is 54 characters long, so a longer message means a cause was appended
        // after it.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Грешка при създаване на заявка за системна операция \r\n")))
            << e.what();
        EXPECT_GT(e.message().size(), 54);
    }
    // A failed flush keeps the queued statements, so a later flush can send them.
    EXPECT_EQ(engine->PharmacySQL(), QStringList{QStringLiteral("P1")});
    EXPECT_TRUE(Requests().isEmpty());
}

TEST_F(StatementQueueTest, StoreLastUpdateSendsTheDateAndTheNotificationInOneRequest)
{
    // StoreLastUpdate raises its request at once, with the date written as dd.MM.yyyy. The central
    // update is restricted to PHARM_ID=0, and the variable's notification is sent in the same
    // request.
    engine->StoreLastUpdate(EnvVar::NZOKLastUpdateDrugs, QDate(2011, 3, 15));
    ASSERT_EQ(Requests().size(), 1);
    const int id = Requests().first();
    EXPECT_EQ(FirebirdScript(id),
              (QStringList{QStringLiteral("UPDATE KZQ_ENV_VARS SET VAR_VALUE='15.03.2011' WHERE VAR_NAME='NZOKLastUpdateDrugs';"),
                           QStringLiteral("EXECUTE PROCEDURE SP_NOTIFY_ALL_OF('LAST_UPD_DRUGS');")}));
    EXPECT_EQ(MySQLScript(id),
              (QStringList{QStringLiteral("UPDATE KZQ_ENV_VARS SET VAR_VALUE='15.03.2011' WHERE "
                                          "(VAR_NAME='NZOKLastUpdateDrugs') AND (PHARM_ID=0);/*stmt_lim*/"),
                           QStringLiteral("EXECUTE PROCEDURE SP_NOTIFY_ALL_OF('LAST_UPD_DRUGS');/*stmt_lim*/")}));
    // The central value itself changes only when the chain processes the request.
    EXPECT_EQ(db->FindEnvVarID(EnvVar::NZOKLastUpdateDrugs), -1);

    // This variable has no notification name, so its request carries only the update statement.
    engine->StoreLastUpdate(EnvVar::NZOKInactiveAfterPrescriptionDate, QDate(2011, 3, 1));
    ASSERT_EQ(Requests().size(), 2);
    EXPECT_EQ(FirebirdScript(Requests().last()),
              QStringList{QStringLiteral("UPDATE KZQ_ENV_VARS SET VAR_VALUE='01.03.2011' WHERE "
                                         "VAR_NAME='NZOKInactiveAfterPrescriptionDate';")});
}
