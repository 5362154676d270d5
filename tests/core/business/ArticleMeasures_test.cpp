/*
 * Tests how TArticle builds, adjusts and stores its measure table. BuildNewArticleMeasures makes
 * the measures of a new drug from its pack size. AdjustMeasuresToNZOK reshapes the measures of a
 * known drug. SaveToDB with MeasuresModified set brings the MEASURE rows in line with the table,
 * including temporary measures from a request. The fixture's seeded names are 1 for the package, 2
 * and 3. Helpers store article 7, build its rows, and turn an EKCentralError into its message
 * text.
 */
#include "ArticleTestBase.h"
#include "QtPrinters.h"
#include "foundation/SqlText.h"

#include <gtest/gtest.h>

namespace {

class ArticleMeasuresTest : public ArticleTestBase
{
protected:
    // Stored article 7 with the measures given as (ID, name, factor, atomic).
    void StoreArticle(const QString &measures)
    {
        db->ExecSQL(QStringLiteral("INSERT INTO ARTICLE (ID, NAME) VALUES (7, 'A')"));
        if (!measures.isEmpty())
            db->ExecSQL(QStringLiteral("INSERT INTO MEASURE (ID, MEASURE_NAME_ID, FACTOR, IS_ATOMIC, ARTICLE_ID) VALUES ")
                        + measures);
    }
    // The last field stays empty in every row these tests compare.
    static TArticleMeasureRow Row7(qint32 id, qint32 name, qint32 factor, bool atomic)
    {
        return {id, 7, name, factor, FlagText(atomic), QString()};
    }
    static QString Message(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const EKCentralError &e) {
            return e.message();
        }
        return QStringLiteral("<none>");
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(BothForms, ArticleMeasuresTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Parameters" : "Literals"; });

TEST_P(ArticleMeasuresTest, ANewDrugGetsItsMeasures)
{
    TArticle single(*db, *options);
    single.SetValue(afQUANTITY_PER_PACK, 1);
    // With one unit per pack, the drug gets a single atomic measure of the given name with factor
    // 1.
    single.BuildNewArticleMeasures(2);
    EXPECT_EQ(single.Measures(), (TArticleMeasureTable{{0, -1, 2, 1, QStringLiteral("T"), QString()}}));
    EXPECT_TRUE(single.MeasuresModified);

    TArticle pack(*db, *options);
    pack.SetValue(afQUANTITY_PER_PACK, 30);
    // With 30 per pack, the package (name 1, factor 1, not atomic) comes first, then the given
    // name with factor 30 as the atomic measure.
    pack.BuildNewArticleMeasures(3);
    EXPECT_EQ(pack.Measures(), (TArticleMeasureTable{{0, -1, 1, 1, QStringLiteral("F"), QString()},
                                                     {0, -1, 3, 30, QStringLiteral("T"), QString()}}));
    // Name 1 is the package itself, so it cannot also be the atomic measure of a pack of 30.
    EXPECT_EQ(Message([&] { pack.BuildNewArticleMeasures(1); }),
              QStringLiteral("Мярка Опаковка е с количество в опаковка > 1!"));
    EXPECT_EQ(Message([&] { single.BuildNewArticleMeasures(77); }), QStringLiteral("Не е намерена мярка с ID = 77!"));
    pack.SetID(5);
    // New measures are only built for an article without an ID; with ID 5 the assertion fails.
    EXPECT_THROW(pack.BuildNewArticleMeasures(3), EAssertionFailed);
    // Renaming name 1 leaves no package name to find. Renaming it to the upper-case 'БРОЙ' below
    // makes it acceptable again, and it becomes the first measure.
    db->ExecSQL(QStringLiteral("UPDATE MEASURE_NAME SET NAME = 'кутия' WHERE ID = 1"));
    TArticle noPack(*db, *options);
    noPack.SetValue(afQUANTITY_PER_PACK, 30);
    EXPECT_EQ(Message([&] { noPack.BuildNewArticleMeasures(3); }), QStringLiteral("Не е намерена мярка Опаковка или Брой!"));
    db->ExecSQL(QStringLiteral("UPDATE MEASURE_NAME SET NAME = 'БРОЙ' WHERE ID = 1"));
    noPack.BuildNewArticleMeasures(3);
    EXPECT_EQ(noPack.Measures().front().MEASURE_NAME_ID, 1);
}

TEST_P(ArticleMeasuresTest, AKnownDrugsMeasuresFollowTheRecord)
{
    const struct
    {
        const char *name;
        TArticleMeasureTable before;
        qint32 nameID;
        qint32 perPack;
        TArticleMeasureTable after;
    } cases[] = {
        {"same factor, new name", {Row7(40, 1, 1, false), Row7(41, 2, 10, true)}, 3, 10,
         {Row7(40, 1, 1, false), Row7(41, 3, 10, true)}},
        {"single measure becomes the package", {Row7(40, 3, 1, true)}, 2, 10,
         {Row7(40, 1, 1, false), Row7(0, 2, 10, true)}},
        {"-1 keeps the name", {Row7(40, 1, 1, false), Row7(41, 2, 10, true)}, -1, 20,
         {Row7(40, 1, 1, false), Row7(41, 2, 20, true)}},
        {"new name drops the other measure of that name",
         {Row7(40, 1, 1, false), Row7(42, 3, 5, false), Row7(41, 2, 10, true)}, 3, 20,
         {Row7(40, 1, 1, false), Row7(41, 3, 20, true)}},
    };
    // Each case starts from a fresh article 7. A name ID of -1 keeps the atomic measure's name; a
    // new name replaces it and removes any other measure with that name. A single measure is split
    // into package plus a new atomic measure with ID 0.
    for (const auto &c : cases) {
        TArticle article(*db, *options);
        article.SetID(7);
        article.Measures() = c.before;
        article.AdjustMeasuresToNZOK(c.nameID, c.perPack);
        EXPECT_EQ(article.Measures(), c.after) << c.name;
    }
    TArticle noAtomic(*db, *options);
    noAtomic.Measures() = {Row7(40, 1, 1, false)};
    // Adjusting needs an atomic measure, and the only row here is not atomic.
    EXPECT_EQ(Message([&] { noAtomic.AdjustMeasuresToNZOK(2, 10); }), QStringLiteral("Не е намерена атомарна мярка!"));
}

// Saving: the atomic flag moves to the largest factor, a stored measure the
// table no longer has is deleted, a new one inserted, and a measure reference
// that names no measure takes the package.
TEST_P(ArticleMeasuresTest, StoredMeasuresFollowTheTable)
{
    // Stored rows are 40 (name 1, factor 1, atomic) and 41 (name 3, factor 5). The table keeps 40,
    // drops 41 and adds name 2 with factor 10.
    StoreArticle(QStringLiteral("(40, 1, 1, 'T', 7), (41, 3, 5, 'F', 7)"));
    TArticle article(*db, *options);
    article.SetID(7);
    article.Measures() = {Row7(40, 1, 1, true), Row7(0, 2, 10, false)};
    // The sale default of 999 names no measure, so it falls back to 40, the factor 1 package; the
    // minimum reserve already points at 40 and stays there.
    article.SetValue(afSALE_DEFAULT_MEASURE_ID, 999);
    article.SetValue(afMIN_RESERVE_MEASURE_ID, 40);
    article.SetMeasuresModified(true);
    QString error;
    ASSERT_TRUE(article.SaveToDB(error)) << error.toStdString();
    EXPECT_EQ(MeasuresOf(QStringLiteral("ARTICLE_ID = 7")), QStringLiteral("1/1/F 2/10/T"));
    // The flag moves in the in-memory table too, and AtomicMeasureFactor follows the new atomic
    // factor of 10.
    EXPECT_EQ(article.Measures()[1].IS_ATOMIC, QStringLiteral("T"));
    EXPECT_EQ(article.Measures()[0].IS_ATOMIC, QStringLiteral("F"));
    EXPECT_EQ(article.AtomicMeasureFactor, 10);
    EXPECT_EQ(article.Int(afSALE_DEFAULT_MEASURE_ID), 40);
    EXPECT_EQ(article.Int(afMIN_RESERVE_MEASURE_ID), 40);

    // Without MeasuresModified the measures stay as they are.
    article.Measures() = {Row7(40, 1, 1, true)};
    // Clearing the flag directly makes SaveToDB skip the measures, so the shrunk table is not
    // written.
    article.MeasuresModified = false;
    ASSERT_TRUE(article.SaveToDB(error)) << error.toStdString();
    EXPECT_EQ(MeasuresOf(QStringLiteral("ARTICLE_ID = 7")), QStringLiteral("1/1/F 2/10/T"));
}

TEST_P(ArticleMeasuresTest, OnlyANameChangesWhenAskedSo)
{
    StoreArticle(QStringLiteral("(40, 1, 1, 'F', 7), (41, 3, 5, 'T', 7)"));
    TArticle article(*db, *options);
    article.SetID(7);
    // In the table, 40's factor and 41's name, factor and flag all differ from the stored rows,
    // but only 41's name 3 becomes 2 in the result; factors and atomic flags keep their stored
    // values.
    article.Measures() = {Row7(40, 1, 7, true), Row7(41, 2, 9, false)};
    article.RenameMeasureOnly = true;
    article.SetMeasuresModified(true);
    QString error;
    ASSERT_TRUE(article.SaveToDB(error)) << error.toStdString();
    EXPECT_EQ(MeasuresOf(QStringLiteral("ARTICLE_ID = 7")), QStringLiteral("1/1/F 2/5/T"));
}

// A measure the database refuses to change: the save fails with the delivery
// message and writes nothing.
TEST_P(ArticleMeasuresTest, ARefusedMeasureChangeFailsTheSave)
{
    StoreArticle(QStringLiteral("(40, 1, 1, 'T', 7), (41, 3, 5, 'F', 7)"));
    // The trigger makes every MEASURE delete fail, so dropping 41 fails.
    db->ExecSQL(QStringLiteral("CREATE TRIGGER kc_keep_measure BEFORE DELETE ON MEASURE FOR EACH ROW "
                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'in use'"));
    TArticle article(*db, *options);
    article.SetID(7);
    article.Measures() = {Row7(40, 1, 1, true)};
    article.SetMeasuresModified(true);
    QString error;
    EXPECT_FALSE(article.SaveToDB(error));
    EXPECT_EQ(error, QStringLiteral("Грешка при изтриване на мярка от базата данни! Имате направени "
                                    "доставки/продажби от тази стока в мерната единица."));
    // Both rows are unchanged, including 40's flag, so no part of the measure changes was kept.
    EXPECT_EQ(MeasuresOf(QStringLiteral("ARTICLE_ID = 7")), QStringLiteral("1/1/T 3/5/F"));
}

// The temporary measures of a request: one that duplicates a measure of the
// article is deleted, the other is attached to it.
TEST_P(ArticleMeasuresTest, TemporaryMeasuresAreAttachedOrDropped)
{
    db->ExecSQL(QStringLiteral("INSERT INTO ARTICLE (ID, NAME) VALUES (12, 'A')"));
    // 57 and 58 are temporary rows of article 0; 57 has the same name and factor as the article's
    // measure 30.
    db->ExecSQL(QStringLiteral("INSERT INTO MEASURE (ID, ARTICLE_ID, MEASURE_NAME_ID, FACTOR, IS_ATOMIC) VALUES "
                               "(30, 12, 3, 1, 'T'), (57, 0, 3, 1, 'F'), (58, 0, 2, 10, 'F')"));
    // The request copies point at the temporary rows through TEMP_ID.
    db->ExecSQL(QStringLiteral("INSERT INTO NOM_UPDATE_MEASURE (ACTION_REQUEST_ID, ID, ARTICLE_ID, MEASURE_NAME_ID, "
                               "FACTOR, IS_ATOMIC, TEMP_ID) VALUES (5, 0, 12, 3, 1, 'F', 57), (5, 0, 12, 2, 10, 'T', 58)"));
    TArticle article(*db, *options);
    article.SetID(12);
    article.ActionRequestID = 5;
    article.Measures() = {{30, 12, 3, 1, QStringLiteral("F"), QString()}, {58, 12, 2, 10, QStringLiteral("T"), QString()}};
    article.SetMeasuresModified(true);
    QString error;
    ASSERT_TRUE(article.SaveToDB(error)) << error.toStdString();
    EXPECT_EQ(Count(QStringLiteral("MEASURE WHERE ID = 57")), 0);
    EXPECT_EQ(Row(QStringLiteral("SELECT ARTICLE_ID FROM MEASURE WHERE ID = 58")), QStringLiteral("12"));
    // 57 is deleted as a duplicate of 30, 58 moves to article 12, and the atomic flag moves from
    // 30 to 58, the larger factor.
    EXPECT_EQ(MeasuresOf(QStringLiteral("ARTICLE_ID = 12")), QStringLiteral("3/1/F 2/10/T"));
}
