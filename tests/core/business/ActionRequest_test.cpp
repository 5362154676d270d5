/*
 * Tests `TNomenclatureObject::CreateActionRequest`, driven through a `TProbeObject`, against a
 * test database. It checks the `ACTION_REQUEST` row, one `ACTION_REQUEST_STATUS` row per pharmacy
 * and the `NOM_UPDATE_` copy row. Each case runs in the parameter or the literal statement form,
 * which the options select. Failure cases check that nothing is left behind when the save, the
 * copy or the class lookup fails.
 */
#include "ProbeObject.h"
#include "QtPrinters.h"
#include "TestDatabase.h"
#include "foundation/AppOptions.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace {

class ActionRequestTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Pharmacy 0 is the central one; status rows are expected only for 1, 2 and 5, which gives
        // the string "1:0:1 2:0:1 5:0:1" checked below.
        db->ExecSQL(QStringLiteral("INSERT INTO PHARMACY (ID, NAME) VALUES (0, 'central'), (1, 'A'), (2, 'B'), (5, 'C')"));
    }

    std::unique_ptr<TOptions> Options(bool parameters)
    {
        // Builds the options from a one-line text: 1 selects the parameter form of the statements,
        // 0 the literal form.
        return database->MakeOptions(QStringLiteral("UseParametersInSQLStatements=%1\r\n").arg(parameters ? 1 : 0));
    }

    // The request row with the seconds between its dates and now.
    QSqlRecord Request(int id)
    {
        // The age is computed by the server, so the literal form's PROCESS_DATE is checked against
        // the server clock, not the test's own clock.
        QSqlQuery q = db->OpenQuery(
            QStringLiteral("SELECT *, TIMESTAMPDIFF(SECOND, PROCESS_DATE, NOW()) AS PROCESS_AGE FROM ACTION_REQUEST "
                           "WHERE ID = %1")
                .arg(id));
        // An empty record means no request row with that ID; callers assert on `isEmpty()` before
        // reading columns.
        return q.next() ? q.record() : QSqlRecord();
    }
    QString StatusRows(int id)
    {
        // Each row becomes "pharmacy:status:modify-date-set", ordered by pharmacy, e.g. "2:0:1".
        QSqlQuery q = db->OpenQuery(QStringLiteral("SELECT PHARM_ID, REQUEST_STATUS, MODIFY_DATE IS NOT NULL FROM "
                                                   "ACTION_REQUEST_STATUS WHERE ACTION_REQUEST_ID = %1 ORDER BY PHARM_ID")
                                        .arg(id));
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1:%2:%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toInt());
        return rows.join(QLatin1Char(' '));
    }
    int Count(const QString &table) { return db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }
};

// `insert` leaves the probe without an ID so that it must be saved first; `destination` greater
// than 0 is written as DEST_PHARM_ID, while 0 or negative leaves it NULL.
struct FormCase
{
    bool parameters;
    bool insert;
    int destination;
};

class ActionRequestFormTest : public ActionRequestTest, public ::testing::WithParamInterface<FormCase>
{};

} // namespace

// Every column of the request row in both statement forms, for inserts and updates.
TEST_P(ActionRequestFormTest, WritesTheRequestRowStatusRowsAndCopy)
{
    const FormCase c = GetParam();
    auto options = Options(c.parameters);
    TProbeObject object(*db, *options);
    object.name = QStringLiteral("Актавис О'Нийл");
    if (!c.insert)
        object.SetID(42);

    // One second of slack, because the stored dates may drop the fraction of a second.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // Preset so the test can see that a successful call clears the error text.
    QString error = QStringLiteral("stale");
    const QString remark = QStringLiteral("акт. НЗОК - нова стока: \"O'Neil\"");
    ASSERT_TRUE(TNomenclatureObject::CreateActionRequest(object, remark, c.destination, error)) << error.toStdString();
    EXPECT_EQ(error, QString());
    // Only a new object is saved, once; an update never calls the save.
    EXPECT_EQ(object.saves, c.insert ? 1 : 0);

    // After a saved insert, the object's ID is the newest PRODUCER row, which the probe's save
    // wrote.
    const int producer = db->GetValue(QStringLiteral("SELECT MAX(ID) FROM PRODUCER")).toInt();
    EXPECT_EQ(object.GetID(), c.insert ? producer : 42);
    const QSqlRecord row = Request(object.ActionRequestID);
    ASSERT_FALSE(row.isEmpty());
    EXPECT_EQ(row.value(QStringLiteral("NOM_ID")).toInt(), 4);
    // ACTION_ID is 1 for an insert and 2 for an update.
    EXPECT_EQ(row.value(QStringLiteral("ACTION_ID")).toInt(), c.insert ? 1 : 2);
    const QDateTime actionDate = row.value(QStringLiteral("ACTION_DATE")).toDateTime();
    EXPECT_TRUE(actionDate >= before && actionDate <= QDateTime::currentDateTime()) << actionDate.toString().toStdString();
    EXPECT_EQ(row.value(QStringLiteral("SYNC_REQUIRED")).toString(), QStringLiteral("F"));
    EXPECT_EQ(row.value(QStringLiteral("IS_PROCESSED")).toString(), QStringLiteral("F"));
    // The literal form quotes the remark: a double quote beside a colon becomes an apostrophe.
    EXPECT_EQ(row.value(QStringLiteral("REMARK")).toString(),
              c.parameters ? remark : QStringLiteral("акт. НЗОК - нова стока: 'O'Neil'"));
    // Through CreateActionRequest both PHARM_ID and USER_ID are 0; compare the -1 values written
    // by `SaveActionRequestData` below.
    EXPECT_EQ(row.value(QStringLiteral("PHARM_ID")).toInt(), 0);
    EXPECT_EQ(row.value(QStringLiteral("NOM_KEY")).toInt(), object.GetID());
    EXPECT_EQ(row.value(QStringLiteral("USER_ID")).toInt(), 0);
    if (c.destination > 0)
        EXPECT_EQ(row.value(QStringLiteral("DEST_PHARM_ID")).toInt(), c.destination);
    else
        EXPECT_TRUE(row.isNull(QStringLiteral("DEST_PHARM_ID")));

    // With parameters PROCESS_DATE is the action date of a saved insert and NULL
    // for an update; the literal form always writes the server's current time.
    if (!c.parameters) {
        ASSERT_FALSE(row.isNull(QStringLiteral("PROCESS_DATE")));
        EXPECT_LE(row.value(QStringLiteral("PROCESS_AGE")).toInt(), 5);
    } else if (c.insert) {
        EXPECT_EQ(row.value(QStringLiteral("PROCESS_DATE")).toDateTime(), actionDate);
    } else {
        EXPECT_TRUE(row.isNull(QStringLiteral("PROCESS_DATE")));
    }

    // Status rows for every pharmacy with ID > 0, whatever the destination.
    EXPECT_EQ(StatusRows(object.ActionRequestID), QStringLiteral("1:0:1 2:0:1 5:0:1"));
    // The copy row carries the object's ID and the probe's name "copy", e.g. "42:copy" for the
    // update cases.
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT CONCAT(ID, ':', NAME) FROM NOM_UPDATE_PRODUCER WHERE "
                                          "ACTION_REQUEST_ID = %1")
                               .arg(object.ActionRequestID))
                  .toString(),
              QStringLiteral("%1:copy").arg(object.GetID()));
}

// Covers both forms crossed with insert and update; destination 7 is no pharmacy but is still
// written, while 0 and -3 give NULL.
INSTANTIATE_TEST_SUITE_P(Forms, ActionRequestFormTest,
                         ::testing::Values(FormCase{true, true, 0}, FormCase{true, false, 7},
                                           FormCase{false, true, -3}, FormCase{false, false, 5}));

TEST_F(ActionRequestTest, SyncIsRequiredForDeletesAndForUpdatesThatAskForIt)
{
    struct Case
    {
        bool insert;
        bool asks;
        const char *expected;
    };
    auto options = Options(true);
    // SYNC_REQUIRED is "T" only for an update that asks for it; an insert that asks still gets
    // "F". The `TArticle` class maps to NOM_ID 1.
    for (const Case &c : {Case{true, true, "F"}, Case{false, true, "T"}, Case{false, false, "F"}}) {
        TProbeObject object(*db, *options, QStringLiteral("TArticle"));
        object.syncRequired = c.asks;
        if (!c.insert)
            object.SetID(3);
        QString error;
        ASSERT_TRUE(TNomenclatureObject::CreateActionRequest(object, {}, 0, error)) << error.toStdString();
        EXPECT_EQ(Request(object.ActionRequestID).value(QStringLiteral("SYNC_REQUIRED")).toString(),
                  QLatin1String(c.expected))
            << "insert " << c.insert << " asks " << c.asks;
        EXPECT_EQ(Request(object.ActionRequestID).value(QStringLiteral("NOM_ID")).toInt(), 1);
    }

    // Calling `SaveActionRequestData` directly with UpdateAction 3 gives SYNC_REQUIRED "T" without
    // the object asking. The `TSupplier` class maps to NOM_ID 3, and both pharmacy and user come
    // out as -1.
    TProbeObject object(*db, *options, QStringLiteral("TSupplier"));
    TNomUpdateTablePrivateParams params;
    params.UpdateAction = 3;
    object.SaveActionRequestData(params);
    const QSqlRecord row = Request(object.ActionRequestID);
    EXPECT_EQ(row.value(QStringLiteral("SYNC_REQUIRED")).toString(), QStringLiteral("T"));
    EXPECT_EQ(row.value(QStringLiteral("NOM_ID")).toInt(), 3);
    EXPECT_EQ(row.value(QStringLiteral("PHARM_ID")).toInt(), -1);
    EXPECT_EQ(row.value(QStringLiteral("USER_ID")).toInt(), -1);
}

TEST_F(ActionRequestTest, AnObjectWithIdZeroIsAnUpdateWithKeyZero)
{
    auto options = Options(false);
    TProbeObject object(*db, *options, QStringLiteral("TSQLDataPack"));
    // ID 0 counts as an existing object: the request is an update with key 0, and no save takes
    // place. The `TSQLDataPack` class maps to NOM_ID 6.
    object.SetID(0);
    QString error;
    ASSERT_TRUE(TNomenclatureObject::CreateActionRequest(object, QStringLiteral("r"), 0, error));
    const QSqlRecord row = Request(object.ActionRequestID);
    EXPECT_EQ(row.value(QStringLiteral("NOM_ID")).toInt(), 6);
    EXPECT_EQ(row.value(QStringLiteral("ACTION_ID")).toInt(), 2);
    EXPECT_EQ(row.value(QStringLiteral("NOM_KEY")).toInt(), 0);
    EXPECT_EQ(object.saves, 0);
}

TEST_F(ActionRequestTest, WithoutPharmaciesOnlyTheRequestRowIsWritten)
{
    // With no pharmacies left, the request row is still written, but with no status rows.
    db->ExecSQL(QStringLiteral("DELETE FROM PHARMACY"));
    auto options = Options(true);
    TProbeObject object(*db, *options);
    object.SetID(9);
    QString error;
    ASSERT_TRUE(TNomenclatureObject::CreateActionRequest(object, {}, 0, error));
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST")), 1);
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST_STATUS")), 0);
}

// A new object that could not be saved has no ID to request: nothing is written.
TEST_F(ActionRequestTest, AFailedSaveOfANewObjectWritesNoRequest)
{
    struct Case
    {
        TProbeObject::Save save;
        const char *error;
    };
    // Both save failures, a false answer and an exception, are tried in both forms. The error text
    // is passed through, and the object ID and request ID both stay -1.
    for (bool parameters : {true, false}) {
        auto options = Options(parameters);
        for (const Case &c : {Case{TProbeObject::Save::AnswerFalse, "записът е отказан"},
                              Case{TProbeObject::Save::Throw, "грешка при запис"}}) {
            TProbeObject object(*db, *options);
            object.save = c.save;
            QString error;
            EXPECT_FALSE(TNomenclatureObject::CreateActionRequest(object, QStringLiteral("r"), 0, error));
            EXPECT_EQ(error, QString::fromUtf8(c.error));
            EXPECT_EQ(object.GetID(), -1);
            EXPECT_EQ(object.ActionRequestID, -1);
        }
    }
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST")), 0);
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST_STATUS")), 0);
    // No PRODUCER row either: the failed saves left nothing behind.
    EXPECT_EQ(Count(QStringLiteral("PRODUCER")), 0);
}

// A request whose copy failed is removed again, with or without a transaction of the caller.
TEST_F(ActionRequestTest, AFailureAfterTheRequestRowRemovesTheRequest)
{
    for (bool callerTransaction : {false, true}) {
        for (bool parameters : {true, false}) {
            auto options = Options(parameters);
            TProbeObject object(*db, *options);
            object.SetID(11);
            // Preset so the test can see that the failed call does not overwrite the ID, even
            // though a request row was written and then removed.
            object.ActionRequestID = 77;
            object.failCopy = true;
            if (callerTransaction)
                db->StartTransaction();
            QString error;
            EXPECT_FALSE(TNomenclatureObject::CreateActionRequest(object, QStringLiteral("r"), 0, error));
            EXPECT_TRUE(error.contains(QLatin1String("nom_update_missing"), Qt::CaseInsensitive)) << error.toStdString();
            EXPECT_EQ(object.ActionRequestID, 77);
            // With a caller transaction this commits it; the zero counts afterwards show that the
            // removal holds in both cases.
            db->CommitTransaction();
        }
    }
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST")), 0);
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST_STATUS")), 0);
    EXPECT_EQ(Count(QStringLiteral("NOM_UPDATE_PRODUCER")), 0);
}

TEST_F(ActionRequestTest, AnUnknownClassWritesNothing)
{
    auto options = Options(true);
    // `TArticleMeasure` has no nomenclature kind, so the call fails with this exact message before
    // any row is written.
    TProbeObject object(*db, *options, QStringLiteral("TArticleMeasure"));
    object.SetID(1);
    QString error;
    EXPECT_FALSE(TNomenclatureObject::CreateActionRequest(object, {}, 0, error));
    EXPECT_EQ(error, QStringLiteral("Unknown Nom object class TArticleMeasure!"));
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST")), 0);
}
