/*
 * Drives TArticle against a live database through its whole life. It fills a drug, prepares it for
 * actualization, raises an action request that writes the live ARTICLE rows and a NOM_UPDATE copy,
 * loads that copy back, then saves, deletes, streams and assigns it. Each check reads rows back
 * and compares their pipe-joined text, so the expected strings fix both the values and their SQL
 * formatting. Failure cases install refusing triggers before the call and then require every
 * touched table to stay empty, which shows that CreateActionRequest undoes its own inserts.
 */
#include "ArticleTestBase.h"
#include "QtPrinters.h"
#include "business/Producer.h"

#include <gtest/gtest.h>

namespace {

// Adds nothing to ArticleTestBase; its bool parameter picks the statement form, with true being
// the parameter form described at the NZOK expectation below.
class ArticleTest : public ArticleTestBase
{
};

} // namespace

// Runs every TEST_P twice, named Parameters for true and Literals for false, so each expectation
// must hold in both statement forms unless it branches on GetParam().
INSTANTIATE_TEST_SUITE_P(BothForms, ArticleTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Parameters" : "Literals"; });

// A new drug: the live rows, its measures, then a request whose copy carries
// the measures as new ones and no measure references.
TEST_P(ArticleTest, ANewDrugIsInsertedAndRequested)
{
    TArticle article(*db, *options);
    // FillDrug gives NZOK code NZ1 and a pack quantity of 30, which reads back as
    // QUANTITY_PER_PACK 30.
    FillDrug(article, QStringLiteral("NZ1"), 30);
    article.PrepareForActualization(true, 2);
    QString error;
    ASSERT_TRUE(TArticle::CreateActionRequest(article, QStringLiteral("акт. НЗОК - нова стока"), 0, error))
        << error.toStdString();
    // The new article is found as the highest ID, which holds only while the test has inserted no
    // other article.
    const int id = db->GetValue(QStringLiteral("SELECT MAX(ID) FROM ARTICLE")).toInt();
    const QString where = QStringLiteral("ID = %1").arg(id);
    // DEFAULT_DIRECT_SALE_PRICE 2.0050 is the same money as the TMoney::FromUnits(20050) checked
    // in the next test: 20050 units at four decimal places.
    EXPECT_EQ(Row(QStringLiteral("SELECT NAME, CYR_NAME, GENERICA, BASE_PRICE, IS_DRUG, DRUG_TYPE_ID, "
                                 "DEFAULT_DIRECT_SALE_PRICE, SALE_DEFAULT_MEASURE_ID, IS_SALABLE FROM ARTICLE WHERE ")
                  + where),
              QStringLiteral("АСПИРИН О'КЕЙ|АСПИРИН О'КЕЙ|<null>|5.2500|F|<null>|2.0050|-1|T"));
    const QString nzok = Row(QStringLiteral("SELECT NZOK_CODE, QUANTITY_PER_PACK, MAX_PRICE, REINBURSEMENT, MIN_AGE, "
                                            "DAY_DOSE_ALLOWED, IS_FULLY_PAID, HAS_STICKER FROM ARTICLE_NZOK WHERE ")
                             + where);
    // The parameter form sends ages rounded to two decimals and a zero day dose as 0.
    EXPECT_EQ(nzok, GetParam() ? QStringLiteral("NZ1|30|3.5000|3.5000|1.2600|0.0000|T|T")
                               : QStringLiteral("NZ1|30|3.5000|3.5000|1.2560|<null>|T|T"));
    EXPECT_EQ(MeasuresOf(QStringLiteral("ARTICLE_ID = %1").arg(id)), QStringLiteral("1/1/F 2/30/T"));
    // NOM_ID 1 is the kind of TArticle and ACTION_ID 1 marks a new object, while a stored one gets
    // 2 below. A new article is not marked for synchronisation even though its measures are new.
    EXPECT_EQ(Row(QStringLiteral("SELECT NOM_ID, ACTION_ID, NOM_KEY, SYNC_REQUIRED, IS_PROCESSED FROM ACTION_REQUEST")),
              QStringLiteral("1|1|%1|F|F").arg(id));
    // CreateActionRequest leaves the new request's ID in ActionRequestID, and that ID keys every
    // NOM_UPDATE table.
    const QString request = QStringLiteral("ACTION_REQUEST_ID = %1").arg(article.ActionRequestID);
    // The copy keeps the live article ID but holds zero for each measure reference, and it has no
    // sale quantity and no last delivery price.
    EXPECT_EQ(Row(QStringLiteral("SELECT ID, NAME, DRUG_TYPE_ID, SALE_DEFAULT_MEASURE_ID, MIN_RESERVE_MEASURE_ID, "
                                 "AUTO_DELIVERY_MEASURE_ID, QUANTITY_LEFT_DIRECT_SALE, LAST_DELIVERY_ITEM_SALE_PRICE "
                                 "FROM NOM_UPDATE_ARTICLE WHERE ")
                  + request),
              QStringLiteral("%1|АСПИРИН О'КЕЙ|<null>|0|0|0|<null>|<null>").arg(id));
    EXPECT_EQ(Row(QStringLiteral("SELECT ID, NZOK_CODE, MIN_RESERVE_NZOK_MEASURE_ID, QUANTITY_LEFT_SALE_NZOK FROM "
                                 "NOM_UPDATE_ARTICLE_NZOK WHERE ")
                  + request),
              QStringLiteral("%1|NZ1|0|<null>").arg(id));
    EXPECT_EQ(MeasuresOf(request, QStringLiteral("NOM_UPDATE_MEASURE")), QStringLiteral("1/1/F 2/30/T"));
    // Both copied measures have ID 0 and a positive TEMP_ID.
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM NOM_UPDATE_MEASURE WHERE ID = 0 AND TEMP_ID > 0 AND ")
                           + request)
                  .toInt(),
              2);
}

// Every value of the copy is loaded back, measures included.
TEST_P(ArticleTest, TheRequestCopyLoadsBack)
{
    TArticle article(*db, *options);
    FillDrug(article, QStringLiteral("NZ2"), 10);
    // A barcode and an overrate are set here to check what the request copy carries back.
    article.SetValue(afBARCODE1, QStringLiteral("380"));
    article.SetValue(afMAX_OVERRATE, 150.0);
    article.PrepareForActualization(true, 3);
    QString error;
    ASSERT_TRUE(TArticle::CreateActionRequest(article, QString(), 0, error)) << error.toStdString();
    TArticle loaded(*db, *options);
    ASSERT_TRUE(loaded.LoadFromNomUpdateTable(article.ActionRequestID));
    EXPECT_EQ(loaded.GetID(), article.GetID());
    for (TArticleField f : {afANAME, afBARCODE1, afNZOK_CODE, afGENERICA})
        EXPECT_EQ(loaded.Text(f), article.Text(f)) << f;
    // The expected overrate is 100, not the 150 set above.
    EXPECT_EQ(loaded.Double(afMAX_OVERRATE), 100.0);
    EXPECT_EQ(loaded.Double(afMIN_AGE), 1.26);
    EXPECT_EQ(loaded.Money(afDEFAULT_DIRECT_SALE_PRICE), TMoney::FromUnits(20050));
    EXPECT_EQ(loaded.Int(afQUANTITY_PER_PACK), 10);
    EXPECT_TRUE(loaded.HasNZOKData);
    // Loading marks the measures as modified but leaves the article itself unmodified.
    EXPECT_TRUE(loaded.MeasuresModified);
    EXPECT_FALSE(loaded.Modified);
    ASSERT_EQ(loaded.Measures().size(), 2u);
    // AtomicMeasureFactor equals the pack quantity of 10 given to FillDrug.
    EXPECT_EQ(loaded.AtomicMeasureFactor, 10);
    EXPECT_GT(loaded.AtomicMeasureID, 0); // the temporary measure
    // A request ID with no copy makes the load fail. The failed load clears the object, leaving ID
    // -1 and no measures.
    EXPECT_FALSE(loaded.LoadFromNomUpdateTable(article.ActionRequestID + 100));
    EXPECT_EQ(loaded.GetID(), -1);
    EXPECT_TRUE(loaded.Measures().empty());
}

// A stored article: its row is updated, NZOK data dropped or added, and its
// update request is marked for synchronisation only when its measures changed.
TEST_P(ArticleTest, AStoredArticleIsUpdated)
{
    // Article 7 starts with an NZOK row, so the first save, made while HasNZOKData is still false,
    // must remove it.
    db->ExecSQL(QStringLiteral("INSERT INTO ARTICLE (ID, NAME) VALUES (7, 'old')"));
    db->ExecSQL(QStringLiteral("INSERT INTO ARTICLE_NZOK (ID, NZOK_CODE) VALUES (7, 'X')"));
    TArticle article(*db, *options);
    article.SetID(7);
    article.SetValue(afANAME, QStringLiteral("NEW"));
    article.SetValue(afIS_DRUG, true);
    article.SetValue(afDRUG_TYPE_ID, 2);
    article.SetValue(afPRODUCER_ID, 55); // no such producer
    QString error;
    // SaveToDB updates the existing row; the unknown producer 55 is written as 0, as the row check
    // shows.
    ASSERT_TRUE(article.SaveToDB(error)) << error.toStdString();
    EXPECT_EQ(Row(QStringLiteral("SELECT NAME, IS_DRUG, DRUG_TYPE_ID, PRODUCER_ID FROM ARTICLE WHERE ID = 7")),
              QStringLiteral("NEW|T|2|0"));
    EXPECT_EQ(Count(QStringLiteral("ARTICLE_NZOK")), 0);
    // With HasNZOKData set, the next save inserts the missing ARTICLE_NZOK row, and the save after
    // it updates the code from Y to Z.
    article.HasNZOKData = true;
    article.SetValue(afNZOK_CODE, QStringLiteral("Y"));
    ASSERT_TRUE(article.SaveToDB(error)) << error.toStdString();
    EXPECT_EQ(Row(QStringLiteral("SELECT NZOK_CODE FROM ARTICLE_NZOK WHERE ID = 7")), QStringLiteral("Y"));
    article.SetValue(afNZOK_CODE, QStringLiteral("Z"));
    ASSERT_TRUE(article.SaveToDB(error)) << error.toStdString();
    EXPECT_EQ(Row(QStringLiteral("SELECT NZOK_CODE FROM ARTICLE_NZOK WHERE ID = 7")), QStringLiteral("Z"));

    // A request on a stored article gets ACTION_ID 2 and copies no measures while MeasuresModified
    // is false.
    ASSERT_TRUE(TArticle::CreateActionRequest(article, QString(), 0, error)) << error.toStdString();
    EXPECT_EQ(Row(QStringLiteral("SELECT ACTION_ID, NOM_KEY, SYNC_REQUIRED FROM ACTION_REQUEST")), QStringLiteral("2|7|F"));
    EXPECT_EQ(Count(QStringLiteral("NOM_UPDATE_MEASURE")), 0);
    // Requested again with its measures modified, the same article gets SYNC_REQUIRED T. Its row
    // is picked by ID because two requests now exist.
    article.SetMeasuresModified(true);
    ASSERT_TRUE(TArticle::CreateActionRequest(article, QString(), 0, error)) << error.toStdString();
    EXPECT_EQ(Row(QStringLiteral("SELECT SYNC_REQUIRED FROM ACTION_REQUEST WHERE ID = %1").arg(article.ActionRequestID)),
              QStringLiteral("T"));
}

// An article whose row is gone, or a refused insert: false with the reason,
// and no request.
TEST_P(ArticleTest, AFailedSaveIsReported)
{
    // Article 99 has no row, so SaveToDB returns false and names the ID in the error.
    TArticle gone(*db, *options);
    gone.SetID(99);
    QString error;
    EXPECT_FALSE(gone.SaveToDB(error));
    EXPECT_TRUE(error.contains(QStringLiteral("99"))) << error.toStdString();
    // From here on every ARTICLE insert fails, so the new drug cannot be inserted and
    // CreateActionRequest passes the trigger's message on.
    FailInserts(QStringLiteral("ARTICLE"));
    TArticle article(*db, *options);
    FillDrug(article, QStringLiteral("NZ3"), 1);
    EXPECT_FALSE(TArticle::CreateActionRequest(article, QString(), 0, error));
    EXPECT_TRUE(error.contains(QStringLiteral("insert refused"))) << error.toStdString();
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST")), 0);
}

// A failing copy leaves no request behind.
TEST_P(ArticleTest, AFailedCopyLeavesNoRequest)
{
    db->ExecSQL(QStringLiteral("INSERT INTO ARTICLE (ID, NAME) VALUES (7, 'old')"));
    // A stored article with HasNZOKData makes the call reach the NZOK copy, whose insert is
    // refused. The empty ACTION_REQUEST and NOM_UPDATE_ARTICLE tables show that nothing of that
    // call stays.
    FailInserts(QStringLiteral("NOM_UPDATE_ARTICLE_NZOK"));
    TArticle article(*db, *options);
    article.SetID(7);
    article.HasNZOKData = true;
    QString error;
    EXPECT_FALSE(TArticle::CreateActionRequest(article, QString(), 0, error));
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST")), 0);
    EXPECT_EQ(Count(QStringLiteral("NOM_UPDATE_ARTICLE")), 0);
}

TEST_P(ArticleTest, DeleteRemovesEveryRowOfTheArticle)
{
    // Article 8 is the control: one row of it stays in each table.
    db->ExecSQL(QStringLiteral("INSERT INTO ARTICLE (ID, NAME) VALUES (7, 'a'), (8, 'b')"));
    db->ExecSQL(QStringLiteral("INSERT INTO ARTICLE_NZOK (ID) VALUES (7), (8)"));
    db->ExecSQL(QStringLiteral("INSERT INTO MEASURE (ARTICLE_ID, MEASURE_NAME_ID) VALUES (7, 1), (8, 1)"));
    // Of the two substitute rows, (8, 7) names article 7 as a substitute and goes with it, while
    // (8, 9) stays, which leaves a count of 1.
    db->ExecSQL(QStringLiteral("INSERT INTO SUBSTITUDE_ARTICLE (ARTICLE_ID, SUBSTITUDE_ARTICLE_ID) VALUES (8, 7), (8, 9)"));
    TArticle article(*db, *options);
    EXPECT_TRUE(article.DeleteFromDB(7));
    EXPECT_EQ(Count(QStringLiteral("ARTICLE")), 1);
    EXPECT_EQ(Count(QStringLiteral("ARTICLE_NZOK")), 1);
    EXPECT_EQ(Count(QStringLiteral("MEASURE")), 1);
    EXPECT_EQ(Count(QStringLiteral("SUBSTITUDE_ARTICLE")), 1);
}

// Every value, flag, text and measure travels through the stream; assigning
// another class stops.
TEST_P(ArticleTest, StreamAndAssignCarryEverything)
{
    TArticle article(*db, *options);
    FillDrug(article, QStringLiteral("NZ4"), 30);
    // Non-default values for the salable flag, the info text and the measure name make any dropped
    // field show up as a mismatch.
    article.SetValue(afIS_SALABLE, false);
    article.SetValue(afADDITINAL_INFO, QStringLiteral("инфо"));
    article.PrepareForActualization(true, 2);
    article.ActualizationMeasureName = QStringLiteral("табл.");
    TArticle read(*db, *options);
    StreamInto(article, read);
    TArticle assigned(*db, *options);
    assigned.Assign(&article);
    // Both the streamed and the assigned copy must match every field index from 0 up to
    // afFieldCount. They must also match the measures and the members kept outside the field
    // table.
    for (const TArticle *copy : {&read, &assigned}) {
        for (int f = 0; f < afFieldCount; ++f)
            EXPECT_EQ(copy->Value(TArticleField(f)), article.Value(TArticleField(f))) << f;
        EXPECT_EQ(copy->Measures(), article.Measures());
        EXPECT_EQ(copy->ActualizationMeasureName, article.ActualizationMeasureName);
        EXPECT_EQ(copy->SalePriceLimit, article.SalePriceLimit);
        EXPECT_TRUE(copy->HasNZOKData);
        EXPECT_TRUE(copy->MeasuresModified);
    }
    // A TProducer is another TNomenclatureObject class, so Assign refuses it with the assertion
    // text.
    TProducer producer(*db, *options);
    ExpectAssignRefused(article, producer, QStringLiteral("Invalid assign operation on TArticle"));
}

// A copy that fails at its second measure: no request, no temporary measure
// and no article inserted for it stay behind.
TEST_P(ArticleTest, AFailedInsertRequestLeavesNothingBehind)
{
    // The trigger refuses any NOM_UPDATE_MEASURE row with a FACTOR above 1, so the copy fails
    // partway through its measures rather than at its start.
    db->ExecSQL(QStringLiteral("CREATE TRIGGER kc_fail_second BEFORE INSERT ON NOM_UPDATE_MEASURE FOR EACH ROW "
                               "BEGIN IF NEW.FACTOR > 1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; "
                               "END IF; END"));
    TArticle article(*db, *options);
    FillDrug(article, QStringLiteral("NZ5"), 30);
    article.PrepareForActualization(true, 2);
    QString error;
    EXPECT_FALSE(TArticle::CreateActionRequest(article, QString(), 0, error));
    EXPECT_TRUE(error.contains(QStringLiteral("refused"))) << error.toStdString();
    // The ARTICLE insert made within the call is undone, and the article goes back to ID -1.
    EXPECT_EQ(article.GetID(), -1);
    // All six tables stay empty, so the live article, its NZOK row and its measures are taken back
    // together with the request.
    for (const char *table : {"ARTICLE", "ARTICLE_NZOK", "MEASURE", "ACTION_REQUEST", "NOM_UPDATE_ARTICLE",
                              "NOM_UPDATE_MEASURE"})
        EXPECT_EQ(Count(QString::fromUtf8(table)), 0) << table;
}

// A row without NZOK data leaves the NZOK properties as they were.
TEST_P(ArticleTest, ARowWithoutNZOKDataKeepsTheNZOKProperties)
{
    // Article 7 has no ARTICLE_NZOK row, so the LEFT JOIN gives NULL for every AN column.
    db->ExecSQL(QStringLiteral("INSERT INTO ARTICLE (ID, NAME, SALE_DEFAULT_MEASURE_ID) VALUES (7, 'PLAIN', 3)"));
    db->ExecSQL(QStringLiteral("INSERT INTO ARTICLE_INFO (ID, ADDITIONAL_INFO, SHOW_INFO_SALE_NZOK) VALUES (7, 'i', 'T')"));
    TArticle article(*db, *options);
    // These NZOK values are set beforehand so that the test can check they survive the load.
    article.SetValue(afNZOK_CODE, QStringLiteral("KEEP"));
    article.SetValue(afQUANTITY_PER_PACK, 12);
    QSqlQuery q = db->OpenQuery(QStringLiteral("SELECT A.*, AN.*, AI.ADDITIONAL_INFO, AI.SHOW_INFO_DIRECT_SALE, "
                                               "AI.SHOW_INFO_SALE_NZOK FROM ARTICLE A LEFT JOIN ARTICLE_NZOK AN ON "
                                               "AN.ID = A.ID LEFT JOIN ARTICLE_INFO AI ON AI.ID = A.ID"));
    ASSERT_TRUE(q.next());
    // LoadFromDataSet sets HasNZOKData false for the NULL NZOK columns but keeps the NZOK fields.
    // It reads the info text and flag, and leaves Modified false.
    article.LoadFromDataSet(q.record());
    EXPECT_EQ(article.GetID(), 7);
    EXPECT_EQ(article.Text(afANAME), QStringLiteral("PLAIN"));
    EXPECT_EQ(article.Int(afSALE_DEFAULT_MEASURE_ID), 3);
    EXPECT_EQ(article.Text(afNZOK_CODE), QStringLiteral("KEEP"));
    EXPECT_EQ(article.Int(afQUANTITY_PER_PACK), 12);
    EXPECT_FALSE(article.HasNZOKData);
    EXPECT_EQ(article.Text(afADDITINAL_INFO), QStringLiteral("i"));
    EXPECT_TRUE(article.Flag(afSHOW_ADDITIONAL_INFO_IN_SALE_NZOK));
    EXPECT_FALSE(article.Modified);
}
