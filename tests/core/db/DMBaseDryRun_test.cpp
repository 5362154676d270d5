#include "QtPrinters.h"
#include "TestDatabase.h"
#include "db/SideConnection.h"
#include "foundation/Errors.h"

#include <gtest/gtest.h>

namespace {

class DMBaseDryRunTest : public DatabaseTest
{
protected:
    QStringList Names() { return FirstColumnTexts(*db, QStringLiteral("SELECT NAME FROM PRODUCER ORDER BY NAME")); }
    void Insert(const char *name)
    {
        db->ExecSQL(QStringLiteral("INSERT INTO PRODUCER (NAME) VALUES ('%1')").arg(QLatin1String(name)));
    }
};

} // namespace

// The objects' own transactions act on a savepoint: a rollback takes back
// its own step only, a commit keeps it for the rest of the run, starting one
// commits the open one, and the end of the dry run takes back everything.
TEST_F(DMBaseDryRunTest, OwnTransactionsAreStepsOfTheOuterOne)
{
    db->BeginDryRun(database->AppDir());
    EXPECT_TRUE(db->IsDryRun());
    Insert("A");
    db->StartTransaction();
    Insert("B");
    db->RollbackTransaction();
    db->StartTransaction();
    Insert("C");
    db->StartTransaction(); // commits C's step
    Insert("D");
    db->RollbackTransaction();
    db->StartTransaction();
    Insert("E");
    db->CommitTransaction();
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("E")}));
    EXPECT_NO_THROW(db->CheckDryRunIntact());
    // Another desk sees none of it.
    std::unique_ptr<TDMBase> other = database->Connect();
    EXPECT_EQ(other->GetValue(QStringLiteral("SELECT COUNT(*) FROM PRODUCER")).toInt(), 0);
    db->EndDryRun();
    EXPECT_FALSE(db->IsDryRun());
    EXPECT_TRUE(Names().isEmpty());
}

// A side connection is the run's own during a dry run, with a savepoint of
// its own apart from the objects' one; otherwise a connection of its own.
TEST_F(DMBaseDryRunTest, ASideConnectionSharesTheDryRun)
{
    {
        const TSideConnection side(*db, *database->MakeOptions());
        EXPECT_NE(&side.Db(), db.get());
    }
    db->BeginDryRun(database->AppDir());
    db->StartTransaction();
    Insert("A");
    {
        TSideConnection side(*db, *database->MakeOptions());
        EXPECT_EQ(&side.Db(), db.get());
        side.StartTransaction();
        Insert("B");
        side.RollbackTransaction();
        side.StartTransaction();
        Insert("C");
        side.CommitTransaction();
    }
    db->CommitTransaction();
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    db->EndDryRun();
    EXPECT_TRUE(Names().isEmpty());
}

// DDL commits implicitly: the dry run notices that it no longer holds its
// transaction. A dry run cannot start inside an open transaction.
TEST_F(DMBaseDryRunTest, AnImplicitCommitIsDetected)
{
    db->StartTransaction();
    EXPECT_THROW(db->BeginDryRun(database->AppDir()), EKCentralError);
    db->RollbackTransaction();
    db->BeginDryRun(database->AppDir());
    Insert("A");
    db->ExecSQL(QStringLiteral("CREATE TABLE DRY_RUN_DDL (ID INT)"));
    EXPECT_THROW(db->CheckDryRunIntact(), EDatabaseError);
    db->EndDryRun();
}
