/*
 * The TActualizationNZOK snapshot methods are tested here. Each one takes a date, records the
 * half-month period containing it, and queues two pharmacy-only statements: one deletes that
 * period's rows from a history table, and one copies the live table into it. The period is
 * identified by a SP_GENERATE_NHIF_PERIOD subquery. SetUp adds the history metadata on top of the
 * base fixture, and Periods lists the periods recorded in the database. The last test runs on the
 * bare fixture to show what happens without that metadata.
 */
#include "ActualizationFixture.h"
#include "HistoryTestData.h"

#include "foundation/Errors.h"
#include "history/HistoryMetadata.h"

#include <QSqlQuery>

namespace {

class HistorySnapshotTest : public ActualizationTest
{
protected:
    // EnsureHistoryMetadata runs after the base SetUp because it uses the db and ui that the base
    // creates.
    void SetUp() override
    {
        ActualizationTest::SetUp();
        EnsureHistoryMetadata(*db, ui);
    }
    QStringList Periods() { return RecordedPeriods(*db); }
};

using Snapshot = void (TActualizationNZOK::*)(const QDate &);

// 15.03.2011 falls in the first half of March, so its period runs from 01.03 to 15.03.
const QString kMarch1 = QStringLiteral("(SELECT NHIF_PERIOD_ID FROM SP_GENERATE_NHIF_PERIOD('01.03.2011', '15.03.2011'))");

} // namespace

// Each case must queue exactly two pharmacy statements and no central one. ResetStatements(false)
// clears the queue between cases without raising a request. Three snapshots on one date record a
// single period.
TEST_F(HistorySnapshotTest, EachTableIsDeletedAndCopiedForThePeriodInThePharmaciesOnly)
{
    const struct
    {
        Snapshot snapshot;
        QString deleteStatement, copyStart, copyEnd;
    } cases[] = {
        {&TActualizationNZOK::SnapshotDiseases,
         QStringLiteral("DELETE FROM NHIF_DIS_HIST WHERE NHIF_PERIOD_ID = ") + kMarch1 + QStringLiteral("; "),
         QStringLiteral("INSERT INTO NHIF_DIS_HIST (ID,MKB,NAME,IS_ACTIVE,IS_CHRONIC, NHIF_PERIOD_ID) \r\nSELECT "
                        "GEN_ID(NHIF_DIS_HIST_ID, 1), D.MKB, D.NAME, D.IS_ACTIVE, D.IS_CHRONIC, "),
         QStringLiteral(" FROM DISEASE D; ")},
        {&TActualizationNZOK::SnapshotDrugDisease,
         QStringLiteral("DELETE FROM NHIF_DRUG_DIS_HIST WHERE NHIF_PERIOD_ID = ") + kMarch1 + QStringLiteral("; "),
         QStringLiteral("  INSERT INTO NHIF_DRUG_DIS_HIST (ID, MKB, NZOK_CODE, NHIF_PERIOD_ID) \r\n  SELECT "
                        "GEN_ID(NHIF_DRUG_DIS_HIST_ID, 1), DD.MKB, DD.NZOK_CODE, "),
         QStringLiteral("  FROM DRUG_DISEASE DD;")},
        {&TActualizationNZOK::SnapshotArticleNZOK,
         QStringLiteral("DELETE FROM NHIF_ART_NZOK_HIST WHERE NHIF_PERIOD_ID = ") + kMarch1 + QStringLiteral("; "),
         QStringLiteral("INSERT INTO NHIF_ART_NZOK_HIST \r\n( \r\nID, \r\nPRESCRIPTION_TYPE_ID, \r\nNZOK_CODE, \r\n"),
         QStringLiteral("FROM ARTICLE_NZOK AN;")},
    };
    for (const auto &c : cases) {
        (engine.get()->*c.snapshot)(QDate(2011, 3, 15));
        ASSERT_EQ(engine->PharmacySQL().size(), 2);
        EXPECT_EQ(engine->PharmacySQL()[0], c.deleteStatement);
        const QString copy = engine->PharmacySQL()[1];
        EXPECT_TRUE(copy.startsWith(c.copyStart)) << copy.toStdString();
        // The period key is the last value selected, followed by " \r\n" and the FROM clause.
        EXPECT_TRUE(copy.endsWith(kMarch1 + QStringLiteral(" \r\n") + c.copyEnd)) << copy.toStdString();
        EXPECT_TRUE(engine->CentralSQL().isEmpty());
        engine->ResetStatements(false);
    }
    EXPECT_EQ(Periods(), QStringList{QStringLiteral("2011-03-01/2011-03-15")});
}

// 16.02.2012 is in the second half of February in a leap year, so the period ends on 29.02.
TEST_F(HistorySnapshotTest, TheArticleCopyTakesEveryColumnAndANewHistoryId)
{
    engine->SnapshotArticleNZOK(QDate(2012, 2, 16));
    const QString copy = engine->PharmacySQL().value(1);
    // The copy is split where the column list closes and the SELECT begins.
    const QString columns = copy.section(QStringLiteral(") \r\nSELECT \r\n"), 0, 0);
    const QString values = copy.section(QStringLiteral(") \r\nSELECT \r\n"), 1);
    // The 28 separators mean 29 columns: ID, 27 ARTICLE_NZOK columns and NHIF_PERIOD_ID. On the
    // value side that is GEN_ID, 27 "AN." values and the period key.
    EXPECT_EQ(columns.count(QStringLiteral(", \r\n")), 28);
    EXPECT_EQ(values.count(QStringLiteral("AN.")), 27);
    EXPECT_TRUE(values.startsWith(QStringLiteral("GEN_ID(NHIF_ART_NZOK_HIST_ID, 1), \r\nAN.PRESCRIPTION_TYPE_ID, \r\n")));
    EXPECT_TRUE(values.endsWith(QStringLiteral("AN.IS_FULLY_PAID, \r\n(SELECT NHIF_PERIOD_ID FROM "
                                               "SP_GENERATE_NHIF_PERIOD('16.02.2012', '29.02.2012')) \r\nFROM ARTICLE_NZOK AN;")))
        << values.toStdString();
    EXPECT_TRUE(columns.endsWith(QStringLiteral("IS_FULLY_PAID, \r\nNHIF_PERIOD_ID \r\n")));
    EXPECT_EQ(Periods(), QStringList{QStringLiteral("2012-02-16/2012-02-29")});
}

// The period row stays even when the request is never raised; the statements
// travel with the engine's next request.
TEST_F(HistorySnapshotTest, TwoFilesOfOneHalfMonthRecordThePeriodOnceAndBothCopy)
{
    // 20.12 and 31.12 both fall in 16–31 December, so that period is recorded once, while
    // 01.01.2012 opens a new one. Three snapshots of two statements each give 6 statements.
    engine->SnapshotDiseases(QDate(2011, 12, 20));
    engine->SnapshotDiseases(QDate(2011, 12, 31));
    engine->SnapshotDrugDisease(QDate(2012, 1, 1));
    EXPECT_EQ(Periods(), (QStringList{QStringLiteral("2011-12-16/2011-12-31"), QStringLiteral("2012-01-01/2012-01-15")}));
    EXPECT_EQ(engine->PharmacySQL().size(), 6);
    engine->FlushStatements();
    ASSERT_EQ(Requests().size(), 1);
    // The pharmacy script of a request is the file fb_<id>.sql in the scripts folder.
    const QByteArray script = ReadFileBytes(scripts + QStringLiteral("/fb_%1.sql").arg(Requests().first()));
    EXPECT_EQ(script.count("DELETE FROM NHIF_DIS_HIST WHERE NHIF_PERIOD_ID = (SELECT NHIF_PERIOD_ID FROM "
                           "SP_GENERATE_NHIF_PERIOD('16.12.2011', '31.12.2011')); "),
              2);
    EXPECT_EQ(script.count(" FROM DISEASE D; "), 2);
    EXPECT_EQ(script.count("  FROM DRUG_DISEASE DD;"), 1);
}

// Without the history metadata, both the snapshot and RecordPeriod throw EDatabaseError, and the
// snapshot fails before anything is queued.
TEST_F(ActualizationTest, ASnapshotWithoutThePeriodTableIsADatabaseErrorAndQueuesNothing)
{
    EXPECT_THROW(engine->SnapshotDiseases(QDate(2011, 3, 15)), EDatabaseError);
    EXPECT_TRUE(engine->PharmacySQL().isEmpty());
    EXPECT_THROW(engine->RecordPeriod(QDate(2011, 3, 1), QDate(2011, 3, 15)), EDatabaseError);
}
