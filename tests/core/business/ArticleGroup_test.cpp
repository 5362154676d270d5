/*
 * Tests for TArticleGroup, each run once with SQL parameters and once with literal SQL.
 * CreateActionRequest is expected to insert a new group, or leave a stored one untouched, while
 * writing an ACTION_REQUEST row, two status rows and a full NOM_UPDATE_ARTICLE_GROUP copy, all in
 * one transaction. LoadFromNomUpdateTable reads that copy back. SaveToDB on a stored group writes
 * only its name. Fill and kFilled pair an input set with its expected pipe-joined column text.
 */
#include "NomRequestTest.h"
#include "QtPrinters.h"
#include "business/ArticleGroup.h"
#include "business/Producer.h"

#include <gtest/gtest.h>

namespace {

class ArticleGroupTest : public NomRequestTest, public ::testing::WithParamInterface<bool>
{
protected:
    // The base setup runs first so that db and options exist before UseForm picks the statement
    // form from the test parameter.
    void SetUp() override
    {
        NomRequestTest::SetUp();
        UseForm(GetParam());
    }
    // The values test the money edges: a 14-digit unit count, a negative amount and a single unit
    // of 0.0001, since FromUnits counts ten-thousandths (250050 is 25.0050).
    static void Fill(TArticleGroup &group)
    {
        group.NAME = QStringLiteral("Лекарства 'Rx'");
        group.MAX_OVERRATE = TMoney::FromUnits(250050);         // 25.005
        group.DEFAULT_DISCOUNT = TMoney::FromUnits(12345678912345); // 1234567891.2345
        group.TICKET_GROUP = 3;
        group.DEFAULT_NZOK_DISCOUNT = TMoney::FromUnits(-15000); // -1.5
        group.CUSTOM_CARDS_DISCOUNT = TMoney::FromUnits(7);      // 0.0007
    }
    // Returns one row as text through the fixture's Row helper, which joins columns with '|'. It
    // is used against both ARTICLE_GROUP and its NOM_UPDATE copy so the two can be compared with
    // one expected string.
    QString Columns(const QString &table, const QString &where)
    {
        return Row(QStringLiteral("SELECT NAME, MAX_OVERRATE, DEFAULT_DISCOUNT, TICKET_GROUP, DEFAULT_NZOK_DISCOUNT, "
                                  "CUSTOM_CARDS_DISCOUNT FROM ")
                   + table + QStringLiteral(" WHERE ") + where);
    }
    // Compares only the six data fields; ID and ActionRequestID are checked separately because
    // streaming and Assign treat ActionRequestID differently.
    static void ExpectSameValues(const TArticleGroup &a, const TArticleGroup &b)
    {
        EXPECT_EQ(a.NAME, b.NAME);
        EXPECT_EQ(a.MAX_OVERRATE, b.MAX_OVERRATE);
        EXPECT_EQ(a.DEFAULT_DISCOUNT, b.DEFAULT_DISCOUNT);
        EXPECT_EQ(a.TICKET_GROUP, b.TICKET_GROUP);
        EXPECT_EQ(a.DEFAULT_NZOK_DISCOUNT, b.DEFAULT_NZOK_DISCOUNT);
        EXPECT_EQ(a.CUSTOM_CARDS_DISCOUNT, b.CUSTOM_CARDS_DISCOUNT);
    }
};

// Money columns read back with four decimals, so -1.5 appears as -1.5000 and 25.005 as 25.0050.
const QString kFilled = QStringLiteral("Лекарства 'Rx'|25.0050|1234567891.2345|3|-1.5000|0.0007");

} // namespace

// The bool parameter is passed to UseForm; true names the run "Parameters" and false names it
// "Literals".
INSTANTIATE_TEST_SUITE_P(BothForms, ArticleGroupTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Parameters" : "Literals"; });

// A new group is inserted with every value exactly, then requested with its new ID.
TEST_P(ArticleGroupTest, ANewGroupIsInsertedAndRequested)
{
    TArticleGroup group(*db, *options);
    // A new group starts with TICKET_GROUP 1; the reset check at the end of this test relies on
    // that default.
    EXPECT_EQ(group.TICKET_GROUP, 1);
    Fill(group);
    QString error;
    ASSERT_TRUE(TArticleGroup::CreateActionRequest(group, QStringLiteral("група"), 0, error)) << error.toStdString();
    // The largest ID is taken as the row that CreateActionRequest just inserted.
    const int id = db->GetValue(QStringLiteral("SELECT MAX(ID) FROM ARTICLE_GROUP")).toInt();
    EXPECT_EQ(group.GetID(), id);
    EXPECT_EQ(Columns(QStringLiteral("ARTICLE_GROUP"), QStringLiteral("ID = %1").arg(id)), kFilled);
    // A new group is requested with ACTION_ID 1, where a stored group gets 2 in the next test, and
    // NOM_KEY holds the group's ID.
    EXPECT_EQ(Row(QStringLiteral("SELECT NOM_ID, ACTION_ID, NOM_KEY FROM ACTION_REQUEST")),
              QStringLiteral("2|1|%1").arg(id));
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST_STATUS")), 2);
    EXPECT_EQ(Columns(QStringLiteral("NOM_UPDATE_ARTICLE_GROUP"),
                      QStringLiteral("ACTION_REQUEST_ID = %1 AND ID = %2").arg(group.ActionRequestID).arg(id)),
              kFilled);

    TArticleGroup loaded(*db, *options);
    ASSERT_TRUE(loaded.LoadFromNomUpdateTable(group.ActionRequestID));
    EXPECT_EQ(loaded.GetID(), id);
    EXPECT_EQ(loaded.ActionRequestID, group.ActionRequestID);
    ExpectSameValues(loaded, group);
    // A request ID with no copy returns false and resets the object to its defaults: ID -1,
    // TICKET_GROUP 1 and an empty name.
    EXPECT_FALSE(loaded.LoadFromNomUpdateTable(group.ActionRequestID + 1));
    EXPECT_EQ(loaded.GetID(), -1);
    EXPECT_EQ(loaded.TICKET_GROUP, 1);
    EXPECT_EQ(loaded.NAME, QString());
}

// Of a stored group SaveToDB changes only the name; the request copy carries everything.
TEST_P(ArticleGroupTest, AnUpdateChangesOnlyTheNameOfTheStoredGroup)
{
    // The stored row differs from Fill in every column, so the checks below show which columns
    // each call writes.
    db->ExecSQL(QStringLiteral("INSERT INTO ARTICLE_GROUP (ID, NAME, MAX_OVERRATE, TICKET_GROUP) VALUES (6, 'Стара', 9, 2)"));
    TArticleGroup group(*db, *options);
    group.SetID(6);
    Fill(group);
    QString error;
    ASSERT_TRUE(TArticleGroup::CreateActionRequest(group, QString(), 0, error)) << error.toStdString();
    EXPECT_EQ(Row(QStringLiteral("SELECT ACTION_ID, NOM_KEY FROM ACTION_REQUEST")), QStringLiteral("2|6"));
    EXPECT_EQ(Columns(QStringLiteral("NOM_UPDATE_ARTICLE_GROUP"), QStringLiteral("ID = 6")), kFilled);
    // The request leaves the stored row as it was; only the copy takes the new values.
    EXPECT_EQ(Columns(QStringLiteral("ARTICLE_GROUP"), QStringLiteral("ID = 6")),
              QStringLiteral("Стара|9.0000|0.0000|2|0.0000|0.0000"));

    // Only NAME changes; MAX_OVERRATE 9 and TICKET_GROUP 2 keep their stored values.
    EXPECT_TRUE(group.SaveToDB(error));
    EXPECT_EQ(Columns(QStringLiteral("ARTICLE_GROUP"), QStringLiteral("ID = 6")),
              QStringLiteral("Лекарства 'Rx'|9.0000|0.0000|2|0.0000|0.0000"));

    // After the row is deleted, SaveToDB still succeeds but inserts nothing, because a group with
    // an ID is only updated.
    EXPECT_TRUE(group.DeleteFromDB(6));
    EXPECT_TRUE(group.SaveToDB(error));
    EXPECT_EQ(Count(QStringLiteral("ARTICLE_GROUP")), 0);
}

// The request row, its status rows and the copy are one transaction; a failed
// insert of a new group raises no request.
TEST_P(ArticleGroupTest, FailuresLeaveNoPartOfTheRequest)
{
    // FailInserts makes inserts into the named table fail with the "insert refused" error seen
    // below.
    FailInserts(QStringLiteral("NOM_UPDATE_ARTICLE_GROUP"));
    TArticleGroup group(*db, *options);
    group.SetID(6);
    QString error;
    EXPECT_FALSE(TArticleGroup::CreateActionRequest(group, QString(), 0, error));
    EXPECT_TRUE(error.contains(QStringLiteral("insert refused"))) << error.toStdString();
    // The failure must end the transaction, and the request and status rows written before the
    // copy must be gone.
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST")), 0);
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST_STATUS")), 0);

    // A group without an ID is inserted into ARTICLE_GROUP first, so failing that insert stops the
    // request before any request row exists.
    FailInserts(QStringLiteral("ARTICLE_GROUP"));
    TArticleGroup fresh(*db, *options);
    EXPECT_FALSE(TArticleGroup::CreateActionRequest(fresh, QString(), 0, error));
    EXPECT_EQ(fresh.GetID(), -1);
    // Outside CreateActionRequest the same failure is raised as EDatabaseError instead of being
    // returned as false.
    EXPECT_THROW(fresh.SaveToDB(error), EDatabaseError);
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST")), 0);
}

TEST_P(ArticleGroupTest, StreamAndAssignCarryEveryValue)
{
    TArticleGroup group(*db, *options);
    group.SetID(14);
    group.ActionRequestID = 3;
    Fill(group);
    TArticleGroup read(*db, *options);
    // Streaming carries the ID and data but not ActionRequestID, which the reader leaves at -1;
    // Assign below copies it too.
    StreamInto(group, read);
    EXPECT_EQ(read.GetID(), 14);
    EXPECT_EQ(read.ActionRequestID, -1);
    ExpectSameValues(read, group);

    TArticleGroup assigned(*db, *options);
    assigned.Assign(&group);
    EXPECT_EQ(assigned.GetID(), 14);
    EXPECT_EQ(assigned.ActionRequestID, 3);
    ExpectSameValues(assigned, group);
    TProducer other(*db, *options);
    // Assigning from an object of another type is refused with this message.
    ExpectAssignRefused(assigned, other, QStringLiteral("Invalid assign operation on TArticleGroup"));
}
