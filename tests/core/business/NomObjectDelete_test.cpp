/*
 * Tests TNomenclatureObject::DeleteFromCentral on throwaway classes through TProbeObject. Without
 * a delete procedure it deletes from the table that matches the class name; with one, it calls the
 * procedure and returns its answer. A failure inside must roll back the call's own transaction and
 * reach the caller as EDatabaseError.
 */
#include "ProbeObject.h"
#include "QtPrinters.h"
#include "OptionsDatabaseTest.h"
#include "foundation/AppOptions.h"

#include <gtest/gtest.h>

// The class names below are used by no real object, so their tables and
// procedures never meet another test on the same server.
namespace {

class NomObjectDeleteTest : public OptionsDatabaseTest
{
protected:
    void SetUp() override
    {
        OptionsDatabaseTest::SetUp();
        UseOptions();
    }
    // Lists the rows of the table as ordered ID/PHARM_ID pairs joined with spaces, for a one-line
    // comparison.
    QString Ids(const QString &table)
    {
        return FirstColumnTexts(*db, QStringLiteral("SELECT CONCAT(ID, '/', PHARM_ID) FROM %1 ORDER BY ID, PHARM_ID").arg(table))
            .join(QLatin1Char(' '));
    }
};

} // namespace

TEST_F(NomObjectDeleteTest, WithoutAProcedureTheRowIsDeletedFromTheTableOfTheClass)
{
    db->ExecSQL(QStringLiteral("CREATE TABLE KcDeleteProbe (ID INT, PHARM_ID INT)"));
    db->ExecSQL(QStringLiteral("INSERT INTO KcDeleteProbe VALUES (1, 0), (1, 3), (2, 3), (2, 4)"));
    TProbeObject object(*db, *options, QStringLiteral("TKcDeleteProbe"));
    // Class TKcDeleteProbe deletes from table KcDeleteProbe, and the keys (2, 4) remove that one
    // row.
    EXPECT_TRUE(object.DeleteFromCentral(2, 4));
    EXPECT_EQ(Ids(QStringLiteral("KcDeleteProbe")), QStringLiteral("1/0 1/3 2/3"));
    // A pharmacy of -1 removes ID 1 for every pharmacy, taking both 1/0 and 1/3.
    EXPECT_TRUE(object.DeleteFromCentral(1, -1));
    EXPECT_EQ(Ids(QStringLiteral("KcDeleteProbe")), QStringLiteral("2/3"));
}

TEST_F(NomObjectDeleteTest, AProcedureDecidesWithItsAnswer)
{
    db->ExecSQL(QStringLiteral("CREATE TABLE KcDeleteProc (ID INT, PHARM_ID INT)"));
    db->ExecSQL(QStringLiteral("INSERT INTO KcDeleteProc VALUES (1, 3), (2, 3), (2, 4)"));
    TProbeObject object(*db, *options, QStringLiteral("TKcDeleteProc"));

    // This first procedure has a lower-case name and no pharmacy parameter. It answers 'T' when it
    // deleted rows and otherwise returns the ARES passed in.
    db->ExecSQL(QStringLiteral("CREATE PROCEDURE sp_delete_kcdeleteproc(AID INT, ARES CHAR(1)) BEGIN "
                               "DELETE FROM KcDeleteProc WHERE ID = AID; "
                               "SELECT AID, IF(ROW_COUNT() > 0, 'T', ARES) AS ARES; END"));
    EXPECT_TRUE(object.DeleteFromCentral(1, -1));
    EXPECT_FALSE(object.DeleteFromCentral(1, -1)); // nothing left to delete: the answer stays "F"
    EXPECT_EQ(Ids(QStringLiteral("KcDeleteProc")), QStringLiteral("2/3 2/4"));

    db->ExecSQL(QStringLiteral("DROP PROCEDURE sp_delete_kcdeleteproc"));
    // Recreated in upper case with a pharmacy parameter. The same object, built before either
    // procedure existed, now passes both keys, so only 2/4 goes.
    db->ExecSQL(QStringLiteral("CREATE PROCEDURE SP_DELETE_KCDELETEPROC(AID INT, APHARM_ID INT, ARES CHAR(1)) BEGIN "
                               "DELETE FROM KcDeleteProc WHERE ID = AID AND PHARM_ID = APHARM_ID; "
                               "SELECT AID, APHARM_ID, IF(ROW_COUNT() > 0, 'T', ARES) AS ARES; END"));
    EXPECT_TRUE(object.DeleteFromCentral(2, 4));
    EXPECT_EQ(Ids(QStringLiteral("KcDeleteProc")), QStringLiteral("2/3"));
}

TEST_F(NomObjectDeleteTest, AFailureRollsBackItsOwnTransactionAndPassesOn)
{
    db->ExecSQL(QStringLiteral("CREATE TABLE KcDeleteFail (ID INT, PHARM_ID INT)"));
    db->ExecSQL(QStringLiteral("INSERT INTO KcDeleteFail VALUES (1, 3)"));
    // The procedure deletes, then fails: its delete must not stay.
    db->ExecSQL(QStringLiteral("CREATE PROCEDURE SP_DELETE_KCDELETEFAIL(AID INT, ARES CHAR(1)) BEGIN "
                               "DELETE FROM KcDeleteFail WHERE ID = AID; "
                               "SELECT * FROM KcDeleteFailMissing; END"));
    TProbeObject object(*db, *options, QStringLiteral("TKcDeleteFail"));
    // The error reaches the caller and row 1/3 is back, so the delete ran inside the call's own
    // transaction.
    EXPECT_THROW(object.DeleteFromCentral(1, -1), EDatabaseError);
    EXPECT_EQ(Ids(QStringLiteral("KcDeleteFail")), QStringLiteral("1/3"));

    // A class with neither a procedure nor a table fails the same way.
    TProbeObject missing(*db, *options, QStringLiteral("TKcNoSuchTable"));
    EXPECT_THROW(missing.DeleteFromCentral(1, -1), EDatabaseError);
}
