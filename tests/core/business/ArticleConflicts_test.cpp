#include "ArticleTestBase.h"
#include "DailyLogHere.h"
#include "business/ArticleSubstitudes.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The checks read only: one statement form serves.
class ArticleConflictsTest : public ArticleTestBase
{
protected:
    void SetUp() override
    {
        ArticleTestBase::SetUp();
        log = std::make_unique<DailyLogHere>(database->AppDir());
        db->ExecSQL(QStringLiteral("INSERT INTO PRODUCER (ID, NAME) VALUES (1, 'СОФАРМА'), (2, 'АКТАВИС')"));
        db->ExecSQL(QStringLiteral("INSERT INTO ARTICLE (ID, CYR_NAME, BARCODE1, BARCODE2, PRODUCER_ID) VALUES "
                                   "(5, 'ДРУГА', '380111', '', 2)"));
        db->ExecSQL(QStringLiteral("INSERT INTO ARTICLE_NZOK (ID, NZOK_CODE) VALUES (5, 'TAKEN')"));
        db->ExecSQL(QStringLiteral("INSERT INTO MEASURE (ARTICLE_ID, MEASURE_NAME_ID, FACTOR, IS_ATOMIC) VALUES "
                                   "(5, 3, 1, 'T')"));
    }
    void TearDown() override
    {
        log.reset();
        ArticleTestBase::TearDown();
    }
    // A new article of producer 1 with the measures "Опаковка" and "Таблетка".
    std::unique_ptr<TArticle> NewArticle()
    {
        auto article = std::make_unique<TArticle>(*db, *options);
        article->SetValue(afCYR_NAME, QStringLiteral("НОВА"));
        article->SetValue(afPRODUCER_ID, 1);
        article->SetValue(afQUANTITY_PER_PACK, 10);
        article->BuildNewArticleMeasures(2);
        return article;
    }
    // A pending request of kind `nomID` and action `actionID` for `key`, with a status row.
    int PendingRequest(int nomID, int actionID, int key, const char *processed = "F")
    {
        db->ExecSQL(QStringLiteral("INSERT INTO ACTION_REQUEST (NOM_ID, ACTION_ID, SYNC_REQUIRED, IS_PROCESSED, NOM_KEY, "
                                   "PHARM_ID) VALUES (%1, %2, 'T', '%3', %4, 0)")
                        .arg(nomID)
                        .arg(actionID)
                        .arg(QLatin1String(processed))
                        .arg(key));
        const int id = int(db->GetLastInsertID());
        db->ExecSQL(QStringLiteral("INSERT INTO ACTION_REQUEST_STATUS (ACTION_REQUEST_ID, PHARM_ID, REQUEST_STATUS) "
                                   "VALUES (%1, 1, 0)")
                        .arg(id));
        return id;
    }

    std::unique_ptr<DailyLogHere> log;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(OneForm, ArticleConflictsTest, ::testing::Values(true));

// Empty barcodes and no NZOK code pass, although stored articles have empty ones too.
TEST_P(ArticleConflictsTest, EmptyBarcodesAndCodePass)
{
    db->ExecSQL(QStringLiteral("UPDATE ARTICLE SET BARCODE1 = ''"));
    db->ExecSQL(QStringLiteral("UPDATE ARTICLE_NZOK SET NZOK_CODE = ''"));
    EXPECT_TRUE(NewArticle()->CheckConflicts(false));
    EXPECT_TRUE(NewArticle()->CheckConflicts(true));
}

// A taken barcode or code fails, naming the barcode; the article itself does not count.
TEST_P(ArticleConflictsTest, TakenBarcodesAndCodesFail)
{
    auto article = NewArticle();
    article->SetValue(afBARCODE2, QStringLiteral("380111"));
    EXPECT_FALSE(article->CheckConflicts(false));
    EXPECT_TRUE(log->Text().contains(QStringLiteral(
        "Неуспешно създаване на заявка за добавяне на стока \"НОВА\", защото съществува друга стока в номенклатурата "
        "с баркод 1 или баркод 2 = \"380111\"!")));
    // The stored article itself: its own barcode and code are no conflict.
    article->SetID(5);
    article->SetValue(afNZOK_CODE, QStringLiteral("TAKEN"));
    EXPECT_TRUE(article->CheckConflicts(false));

    auto coded = NewArticle();
    coded->SetValue(afNZOK_CODE, QStringLiteral("taken"));
    EXPECT_FALSE(coded->CheckConflicts(false));
    EXPECT_FALSE(coded->CheckConflicts(true)); // the code in the live table is checked even so
}

// The skip flag passes a barcode taken in ARTICLE, but not one of a pending request.
TEST_P(ArticleConflictsTest, TheSkipFlagSkipsOnlyTheLiveBarcodes)
{
    auto article = NewArticle();
    article->SetValue(afBARCODE1, QStringLiteral("380111"));
    EXPECT_TRUE(article->CheckConflicts(true));
    const int request = PendingRequest(1, 1, 77);
    db->ExecSQL(QStringLiteral("INSERT INTO NOM_UPDATE_ARTICLE (ACTION_REQUEST_ID, ID, BARCODE1, BARCODE2) VALUES "
                               "(%1, 77, '', '380222')")
                    .arg(request));
    db->ExecSQL(QStringLiteral("INSERT INTO NOM_UPDATE_ARTICLE_NZOK (ACTION_REQUEST_ID, ID, NZOK_CODE) VALUES "
                               "(%1, 77, 'PEND')")
                    .arg(request));
    article->SetValue(afBARCODE2, QStringLiteral("380222"));
    EXPECT_FALSE(article->CheckConflicts(true));
    auto coded = NewArticle();
    coded->SetValue(afNZOK_CODE, QStringLiteral("PEND"));
    EXPECT_FALSE(coded->CheckConflicts(true));
    // The article of that very request, and a processed request, are no conflict.
    coded->SetID(77);
    EXPECT_TRUE(coded->CheckConflicts(true));
    db->ExecSQL(QStringLiteral("UPDATE ACTION_REQUEST SET IS_PROCESSED = 'T'"));
    EXPECT_TRUE(article->CheckConflicts(true));
}

// A pending delete of one of the measure names fails unless some article uses
// that name; the same for the producer. The skip flag passes both.
TEST_P(ArticleConflictsTest, PendingDeletesOfMeasureNamesAndProducers)
{
    auto article = NewArticle();
    const int nameDelete = PendingRequest(5, 3, 2);
    EXPECT_FALSE(article->CheckConflicts(false));
    EXPECT_TRUE(log->Text().contains(QStringLiteral("Съществува заявка за изтриване с код %1 на мярка (ID=2), която е "
                                                    "една от мерките на стоката, която желаете да добавите!")
                                         .arg(nameDelete)));
    EXPECT_TRUE(article->CheckConflicts(true));
    db->ExecSQL(QStringLiteral("INSERT INTO MEASURE (ARTICLE_ID, MEASURE_NAME_ID, FACTOR, IS_ATOMIC) VALUES (5, 2, 2, 'F')"));
    EXPECT_TRUE(article->CheckConflicts(false));

    const int producerDelete = PendingRequest(4, 3, 1);
    EXPECT_FALSE(article->CheckConflicts(false));
    EXPECT_TRUE(log->Text().contains(QStringLiteral("Съществува заявка за изтриване с код %1 на производител (ID=1), "
                                                    "който е избран на стоката, която желаете да добавите!")
                                         .arg(producerDelete)));
    article->SetValue(afPRODUCER_ID, 2); // a delete request of producer 2 would not matter: article 5 uses it
    PendingRequest(4, 3, 2);
    EXPECT_TRUE(article->CheckConflicts(false));
    // Without measures nothing is asked of the measure names.
    TArticle bare(*db, *options);
    EXPECT_TRUE(bare.CheckConflicts(false));
}

namespace {

class ArticleSubstitudesTest : public ArticleTestBase
{
protected:
    // A new article (ID -1) with its measures, ready for an insert request.
    std::unique_ptr<TArticle> NewDrug(const QString &code)
    {
        auto article = std::make_unique<TArticle>(*db, *options);
        FillDrug(*article, code, 10);
        article->PrepareForActualization(true, 2);
        return article;
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(BothForms, ArticleSubstitudesTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Parameters" : "Literals"; });

// A list never created writes no rows; a filled one goes into the live table
// and into the request, and comes back from the request once per link.
TEST_P(ArticleSubstitudesTest, SubstitudesTravelWithTheArticle)
{
    QString error;
    auto plain = NewDrug(QStringLiteral("S1"));
    ASSERT_TRUE(TArticle::CreateActionRequest(*plain, QString(), 0, error)) << error.toStdString();
    EXPECT_FALSE(plain->HasSubstitudes());
    EXPECT_EQ(Count(QStringLiteral("NOM_UPDATE_SUBSTITUDE_ARTICLE")), 0);
    EXPECT_EQ(Count(QStringLiteral("SUBSTITUDE_ARTICLE")), 0);
    // A second request copy of the substitute: it is listed once all the same.
    plain->SetValue(afCYR_NAME, QStringLiteral("АСПИРИН НОВ"));
    ASSERT_TRUE(TArticle::CreateActionRequest(*plain, QString(), 0, error)) << error.toStdString();

    auto article = NewDrug(QStringLiteral("S2"));
    article->Substitudes().Add(plain->GetID(), QStringLiteral("АСПИРИН"));
    article->Substitudes().Add(999, QStringLiteral("НЯМА"));
    ASSERT_TRUE(TArticle::CreateActionRequest(*article, QString(), 0, error)) << error.toStdString();
    EXPECT_EQ(FirstColumnTexts(*db, QStringLiteral("SELECT CONCAT(ID > 0, '/', ARTICLE_ID, '/', SUBSTITUDE_ARTICLE_ID) "
                                                   "FROM SUBSTITUDE_ARTICLE ORDER BY SUBSTITUDE_ARTICLE_ID")),
              (QStringList{QStringLiteral("1/%1/%2").arg(article->GetID()).arg(plain->GetID()),
                           QStringLiteral("1/%1/999").arg(article->GetID())}));
    // Saved first, the entries carry their link IDs into the request.
    const QString request = QString::number(article->ActionRequestID);
    EXPECT_EQ(FirstColumnTexts(*db, QStringLiteral("SELECT CONCAT(S.ID = L.ID, '/', S.ARTICLE_ID) FROM "
                                                   "NOM_UPDATE_SUBSTITUDE_ARTICLE S JOIN SUBSTITUDE_ARTICLE L ON "
                                                   "L.SUBSTITUDE_ARTICLE_ID = S.SUBSTITUDE_ARTICLE_ID WHERE "
                                                   "S.ACTION_REQUEST_ID = ") + request),
              (QStringList{QStringLiteral("1/%1").arg(article->GetID()), QStringLiteral("1/%1").arg(article->GetID())}));

    TArticle loaded(*db, *options);
    ASSERT_TRUE(loaded.LoadFromNomUpdateTable(article->ActionRequestID));
    const TArticleSubstitudes &list = loaded.Substitudes();
    ASSERT_EQ(list.Count(), 2);
    // Ordered by name; a substitute without a request copy has no name.
    EXPECT_EQ(list.DisplayValue(0, QStringLiteral("articleid")).toInt(), 999);
    EXPECT_EQ(list.DisplayValue(0, QStringLiteral("CyrName")).toString(), QString());
    EXPECT_EQ(list.DisplayValue(1, QStringLiteral("CYRNAME")).toString(), QStringLiteral("АСПИРИН НОВ"));
    EXPECT_FALSE(list.Entry(1).IsNew);
    EXPECT_FALSE(list.DisplayValue(1, QStringLiteral("Name")).isValid());
}

// The stream carries the entries; a removed stored link is deleted when the article is saved.
TEST_P(ArticleSubstitudesTest, StreamedAndRemovedSubstitudes)
{
    QString error;
    auto article = NewDrug(QStringLiteral("S3"));
    article->Substitudes().Add(7, QStringLiteral("А"));
    article->Substitudes().Add(8, QStringLiteral("Б"));
    ASSERT_TRUE(article->SaveToDB(error)) << error.toStdString();
    ASSERT_EQ(Count(QStringLiteral("SUBSTITUDE_ARTICLE")), 2);

    TArticle read(*db, *options);
    StreamInto(*article, read);
    ASSERT_EQ(read.Substitudes().Count(), 2);
    for (qsizetype i = 0; i < 2; ++i) {
        EXPECT_EQ(read.Substitudes().Entry(i).LinkID, article->Substitudes().Entry(i).LinkID);
        EXPECT_EQ(read.Substitudes().Entry(i).ArticleID, article->Substitudes().Entry(i).ArticleID);
        EXPECT_EQ(read.Substitudes().Entry(i).CyrName, article->Substitudes().Entry(i).CyrName);
        EXPECT_FALSE(read.Substitudes().Entry(i).IsNew);
    }
    TArticle assigned(*db, *options);
    assigned.Assign(article.get());
    EXPECT_EQ(assigned.Substitudes().Count(), 2);

    article->Substitudes().Remove(0);
    ASSERT_TRUE(article->SaveToDB(error)) << error.toStdString();
    EXPECT_EQ(FirstColumnTexts(*db, QStringLiteral("SELECT SUBSTITUDE_ARTICLE_ID FROM SUBSTITUDE_ARTICLE")),
              QStringList{QStringLiteral("8")});
    EXPECT_TRUE(article->Substitudes().DeletedLinks.isEmpty());
}

// The article's request commits nothing: a transaction its caller opened stays open and can be rolled back.
TEST_P(ArticleSubstitudesTest, TheRequestLeavesTheCallersTransactionAlone)
{
    QString error;
    auto article = NewDrug(QStringLiteral("S4"));
    ASSERT_TRUE(TArticle::CreateActionRequest(*article, QString(), 0, error)) << error.toStdString();
    const int requests = Count(QStringLiteral("ACTION_REQUEST"));
    article->SetMeasuresModified(false);
    article->SetValue(afCYR_NAME, QStringLiteral("ПРОМЕНЕНА"));
    db->StartTransaction();
    ASSERT_TRUE(TArticle::CreateActionRequest(*article, QString(), 0, error)) << error.toStdString();
    EXPECT_TRUE(db->InTransaction());
    db->RollbackTransaction();
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST")), requests);
}
