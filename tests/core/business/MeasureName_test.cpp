/*
 * Tests the TMeasureName request flow in both statement forms. CreateActionRequest inserts a new
 * name or leaves a stored one alone, then writes ACTION_REQUEST, its status rows and a
 * NOM_UPDATE_MEASURE_NAME copy, which LoadFromNomUpdateTable reads back. SaveToDB, DeleteFromDB,
 * streaming and Assign are checked on the same object. Failure cases use refusing triggers to show
 * that a failed call leaves no request and does not end a transaction the caller opened.
 */
#include "NomRequestTest.h"
#include "QtPrinters.h"
#include "business/MeasureName.h"
#include "business/SQLDataPack.h"

#include <gtest/gtest.h>

namespace {

// Each test gets UseForm set from its bool parameter, so SetUp calls the base first to have db and
// options ready.
class MeasureNameTest : public NomRequestTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        NomRequestTest::SetUp();
        UseForm(GetParam());
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(BothForms, MeasureNameTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Parameters" : "Literals"; });

// A new name is inserted, then requested with its new ID in the request and the copy.
TEST_P(MeasureNameTest, ANewNameIsInsertedAndRequested)
{
    TMeasureName name(*db, *options);
    // The apostrophe checks that both statement forms store the quote as written.
    name.ANAME = QStringLiteral("Опаковка 'малка'");
    name.SHORT_NAME = QStringLiteral("Оп.");
    QString error;
    ASSERT_TRUE(TMeasureName::CreateActionRequest(name, QStringLiteral("акт. НЗОК - нова мярка"), 0, error))
        << error.toStdString();
    // The new name is found as the highest ID, which holds while the test inserts no other name;
    // CreateActionRequest has also stored that ID in the object.
    const int id = db->GetValue(QStringLiteral("SELECT MAX(ID) FROM MEASURE_NAME")).toInt();
    EXPECT_EQ(name.GetID(), id);
    EXPECT_EQ(Row(QStringLiteral("SELECT NAME, SHORT_NAME FROM MEASURE_NAME")), QStringLiteral("Опаковка 'малка'|Оп."));
    // NOM_ID 5 is the kind of TMeasureName, ACTION_ID 1 marks a new object, and REMARK carries the
    // text passed in.
    EXPECT_EQ(Row(QStringLiteral("SELECT NOM_ID, ACTION_ID, NOM_KEY, REMARK FROM ACTION_REQUEST")),
              QStringLiteral("5|1|%1|акт. НЗОК - нова мярка").arg(id));
    // The one request gets two status rows.
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST_STATUS")), 2);
    EXPECT_EQ(Row(QStringLiteral("SELECT ACTION_REQUEST_ID, ID, NAME, SHORT_NAME FROM NOM_UPDATE_MEASURE_NAME")),
              QStringLiteral("%1|%2|Опаковка 'малка'|Оп.").arg(name.ActionRequestID).arg(id));

    TMeasureName copy(*db, *options);
    ASSERT_TRUE(copy.LoadFromNomUpdateTable(name.ActionRequestID));
    EXPECT_EQ(copy.GetID(), id);
    EXPECT_EQ(copy.ActionRequestID, name.ActionRequestID);
    EXPECT_EQ(copy.ANAME, name.ANAME);
    EXPECT_EQ(copy.SHORT_NAME, name.SHORT_NAME);
    // A request without a copy returns false and clears the object, putting the ID back to -1 and
    // emptying the name.
    EXPECT_FALSE(copy.LoadFromNomUpdateTable(name.ActionRequestID + 1));
    EXPECT_EQ(copy.GetID(), -1);
    EXPECT_EQ(copy.ANAME, QString());
}

// An update request leaves the live row alone; SaveToDB updates it, or writes
// nothing when the row is gone.
TEST_P(MeasureNameTest, AnUpdateIsRequestedAndSavedOnlyWhileTheRowExists)
{
    db->ExecSQL(QStringLiteral("INSERT INTO MEASURE_NAME (ID, NAME, SHORT_NAME) VALUES (7, 'Брой', 'бр.')"));
    TMeasureName name(*db, *options);
    name.SetID(7);
    name.ANAME = QStringLiteral("Бройка");
    name.SHORT_NAME = QString();
    QString error;
    // An update request for a stored ID gets ACTION_ID 2 and writes only the request and its copy;
    // the live row keeps the old name.
    ASSERT_TRUE(TMeasureName::CreateActionRequest(name, QString(), 0, error)) << error.toStdString();
    EXPECT_EQ(Row(QStringLiteral("SELECT NOM_ID, ACTION_ID, NOM_KEY FROM ACTION_REQUEST")), QStringLiteral("5|2|7"));
    EXPECT_EQ(Row(QStringLiteral("SELECT NAME FROM MEASURE_NAME")), QStringLiteral("Брой"));

    EXPECT_TRUE(name.SaveToDB(error));
    // The null SHORT_NAME is stored as empty text, not NULL, as the trailing empty value shows.
    EXPECT_EQ(Row(QStringLiteral("SELECT ID, NAME, SHORT_NAME FROM MEASURE_NAME")), QStringLiteral("7|Бройка|"));

    // With the row gone, SaveToDB still returns true, writes nothing and keeps ID 7.
    name.DeleteFromDB(7);
    EXPECT_TRUE(name.SaveToDB(error));
    EXPECT_EQ(Count(QStringLiteral("MEASURE_NAME")), 0);
    EXPECT_EQ(name.GetID(), 7);
}

// A failed insert raises no request and leaves the name new.
TEST_P(MeasureNameTest, AFailedInsertRaisesNoRequest)
{
    FailInserts(QStringLiteral("MEASURE_NAME"));
    TMeasureName name(*db, *options);
    name.ANAME = QStringLiteral("Ампула");
    QString error;
    EXPECT_FALSE(TMeasureName::CreateActionRequest(name, QString(), 0, error));
    EXPECT_TRUE(error.contains(QStringLiteral("insert refused"))) << error.toStdString();
    // The failed insert leaves ID -1, so the name stays new.
    EXPECT_EQ(name.GetID(), -1);
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST")), 0);
    // Saving the still-new name tries the insert again, and the refusal comes out as an
    // EDatabaseError rather than a false return.
    EXPECT_THROW(name.SaveToDB(error), EDatabaseError);
}

// The request row, its status rows and the copy are taken back together; a
// transaction the caller had open stays the caller's, with its own rows.
TEST_P(MeasureNameTest, AFailedCopyLeavesNoPartOfTheRequest)
{
    db->ExecSQL(QStringLiteral("INSERT INTO MEASURE_NAME (ID, NAME) VALUES (3, 'Флакон')"));
    FailInserts(QStringLiteral("NOM_UPDATE_MEASURE_NAME")); // before the transaction: a trigger's DDL commits
    // The caller's transaction, holding its own row 4, is open when the request fails.
    db->StartTransaction();
    db->ExecSQL(QStringLiteral("INSERT INTO MEASURE_NAME (ID, NAME) VALUES (4, 'Туба')"));
    TMeasureName name(*db, *options);
    name.SetID(3);
    name.ANAME = QStringLiteral("Флакон");
    QString error;
    EXPECT_FALSE(TMeasureName::CreateActionRequest(name, QString(), 0, error));
    EXPECT_TRUE(error.contains(QStringLiteral("insert refused"))) << error.toStdString();
    // The failed call undoes only its own rows and leaves the caller's transaction open. After the
    // commit, names 3 and 4 both exist, and there is no request or status row.
    EXPECT_TRUE(db->InTransaction());
    db->CommitTransaction();
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST")), 0);
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST_STATUS")), 0);
    EXPECT_EQ(Count(QStringLiteral("MEASURE_NAME")), 2);
}

TEST_P(MeasureNameTest, StreamAndAssignCarryIdAndBothTexts)
{
    TMeasureName name(*db, *options);
    name.SetID(12);
    name.ActionRequestID = 30;
    name.ANAME = QStringLiteral("Таблетка");
    name.SHORT_NAME = QStringLiteral("табл.");
    TMeasureName read(*db, *options);
    // This request ID is set before reading to show that the stream does not carry it: reading
    // resets it to -1.
    read.ActionRequestID = 99;
    StreamInto(name, read);
    EXPECT_EQ(read.GetID(), 12);
    EXPECT_EQ(read.ActionRequestID, -1);
    EXPECT_EQ(read.ANAME, name.ANAME);
    EXPECT_EQ(read.SHORT_NAME, name.SHORT_NAME);

    TMeasureName assigned(*db, *options);
    // Unlike the stream, Assign copies ActionRequestID as well.
    assigned.Assign(&name);
    EXPECT_EQ(assigned.GetID(), 12);
    EXPECT_EQ(assigned.ActionRequestID, 30);
    EXPECT_EQ(assigned.SHORT_NAME, name.SHORT_NAME);
    TSQLDataPack pack(*db, *options);
    // A TSQLDataPack is another class, so Assign refuses it; this message ends with an exclamation
    // mark, unlike the one for TArticle.
    ExpectAssignRefused(assigned, pack, QStringLiteral("Invalid assign operation on TMeasureName!"));
}
