/*
 * Tests TArticleMeasure alone. SaveToNomUpdateTable writes the request copy of a measure. When the
 * measure has no stored ID, it first adds a temporary MEASURE row for article 0 and records that
 * row's ID as TEMP_ID. The parameterised cases cross statement form with IDs 0, -1 and 7. Debug
 * mode is on, and the global ServicesData is pointed at a log under the test's app folder for each
 * test and restored afterwards, so the logged SQL can be read back. A second, unparameterised
 * fixture checks loading, streaming and Assign, and checks that a lone measure refuses saving,
 * deleting and loading a request.
 */
#include "NomRequestTest.h"
#include "QtPrinters.h"
#include "business/ArticleMeasure.h"
#include "business/MeasureName.h"
#include "foundation/ServicesData.h"
#include "foundation/TextLinesFile.h"

#include <gtest/gtest.h>

namespace {

struct MeasureCase
{
    bool parameters;
    qint32 id;
    // IDs 0 and -1 are the temporary cases; 7 names a stored measure.
    bool temporary; // gets a MEASURE row of article 0 and its TEMP_ID
};

class ArticleMeasureTest : public NomRequestTest, public ::testing::WithParamInterface<MeasureCase>
{
protected:
    void SetUp() override
    {
        NomRequestTest::SetUp();
        // Debug mode is forced on so that SaveToNomUpdateTable writes its SQL text to the log this
        // fixture reads.
        UseOptions(QStringLiteral("UseParametersInSQLStatements=%1\r\nUseDebugMode=1\r\n").arg(GetParam().parameters ? 1 : 0));
        // ServicesData is a global; the previous pointer is kept so that TearDown can restore it
        // before the log object is destroyed.
        log = std::make_unique<TServicesData>(database->AppDir() + QStringLiteral("/kcentral.exe"));
        previousLog = ServicesData;
        ServicesData = log.get();
    }
    void TearDown() override
    {
        // This must run before the base TearDown, which may release what the log depends on.
        ServicesData = previousLog;
        NomRequestTest::TearDown();
    }
    // Reads today's log file on every call, so each check sees everything written up to that
    // point.
    QString LogText() { return LoadTextLines(log->LogFileName(QDateTime::currentDateTime())).join(QLatin1Char('\n')); }

    std::unique_ptr<TServicesData> log;
    TServicesData *previousLog = nullptr;
};

// A measure on its own, in the literal form.
class ArticleMeasureObjectTest : public NomRequestTest
{
protected:
    void SetUp() override
    {
        NomRequestTest::SetUp();
        UseForm(false);
    }
};

// Each ID runs in both forms, giving six cases.
const MeasureCase kCases[] = {
    {false, 0, true}, {true, 0, true}, {false, -1, true}, {true, -1, true}, {false, 7, false}, {true, 7, false},
};

} // namespace

// Builds names such as "LiteralsIdMinus1", because a '-' is not allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Cases, ArticleMeasureTest, ::testing::ValuesIn(kCases), [](const auto &info) {
    return std::string(info.param.parameters ? "Parameters" : "Literals") + "Id"
           + (info.param.id < 0 ? std::string("Minus1") : std::to_string(info.param.id));
});

// A measure not yet in MEASURE gets a row of article 0 there whose ID is the
// copy's TEMP_ID; a stored one gets TEMP_ID 0 and no row.
TEST_P(ArticleMeasureTest, TheCopyCarriesTheMeasureAndItsTemporaryId)
{
    const MeasureCase c = GetParam();
    // The stored measure 40 is the highest MEASURE ID, so the temporary row is expected to get ID
    // 41.
    db->ExecSQL(QStringLiteral("INSERT INTO MEASURE (ID, ARTICLE_ID, MEASURE_NAME_ID, FACTOR, IS_ATOMIC) VALUES (40, 9, 2, 1, 'F')"));
    TArticleMeasure measure(*db, *options);
    measure.SetID(c.id);
    measure.ActionRequestID = 55;
    measure.ARTICLE_ID = 9;
    measure.MEASURE_NAME_ID = 3;
    measure.FACTOR = 30;
    measure.IS_ATOMIC = true;
    // Called with empty private parameters; it must open and close its own transaction, as the
    // next check shows.
    measure.SaveToNomUpdateTable({});
    EXPECT_FALSE(db->InTransaction());
    // A stored measure copies with TEMP_ID 0 and adds no MEASURE row.
    const int temp = c.temporary ? 41 : 0;
    EXPECT_EQ(Count(QStringLiteral("MEASURE")), c.temporary ? 2 : 1);
    if (c.temporary) {
        // The temporary row belongs to article 0 but carries the measure's name, factor and atomic
        // flag ('T').
        EXPECT_EQ(Row(QStringLiteral("SELECT ARTICLE_ID, MEASURE_NAME_ID, FACTOR, IS_ATOMIC FROM MEASURE WHERE ID = 41")),
                  QStringLiteral("0|3|30|T"));
        EXPECT_TRUE(LogText().contains(QStringLiteral("getNewTempMeasureID: Insert measures... 41")));
        EXPECT_TRUE(LogText().contains(QStringLiteral("TArticleMeasure.SaveToNomUpdateTable.qryNewMeasures.SQL.Text=")));
    }
    EXPECT_EQ(Row(QStringLiteral("SELECT ACTION_REQUEST_ID, ID, ARTICLE_ID, MEASURE_NAME_ID, FACTOR, IS_ATOMIC, TEMP_ID "
                                 "FROM NOM_UPDATE_MEASURE")),
              QStringLiteral("55|%1|9|3|30|T|%2").arg(c.id).arg(temp));
    // The parameter form logs placeholders and the literal form the values. For ID 0 the literal
    // tail is "(55, 0, 9, 3, 30, 'T', 41);".
    const QString copyText = c.parameters ? QStringLiteral(":MEASURE_NAME_ID, :FACTOR, :IS_ATOMIC, :TEMP_ID);")
                                          : QStringLiteral("(55, %1, 9, 3, 30, 'T', %2);").arg(c.id).arg(temp);
    EXPECT_TRUE(LogText().contains(QStringLiteral("TArticleMeasure.SaveToNomUpdateTable.qryUpdate.SQL.Text=")));
    EXPECT_TRUE(LogText().contains(copyText)) << LogText().toStdString();
}

// A failed copy rolls back and passes on, and leaves no temporary row behind.
TEST_P(ArticleMeasureTest, AFailedCopyLeavesNoTemporaryMeasure)
{
    // Failing the copy insert makes the whole save throw, including the temporary row written
    // before it.
    FailInserts(QStringLiteral("NOM_UPDATE_MEASURE"));
    TArticleMeasure measure(*db, *options);
    measure.SetID(GetParam().id);
    measure.MEASURE_NAME_ID = 3;
    EXPECT_THROW(measure.SaveToNomUpdateTable({}), EDatabaseError);
    EXPECT_FALSE(db->InTransaction());
    // MEASURE starts empty here, so a count of 0 shows that the temporary row was rolled back.
    EXPECT_EQ(Count(QStringLiteral("MEASURE")), 0);
}

TEST_F(ArticleMeasureObjectTest, LoadStreamAssignAndWhatAMeasureDoesNotDoAlone)
{
    TArticleMeasure measure(*db, *options);
    // A new measure has no article or name (-1), factor 0, and is atomic.
    EXPECT_EQ(measure.ARTICLE_ID, -1);
    EXPECT_EQ(measure.MEASURE_NAME_ID, -1);
    EXPECT_EQ(measure.FACTOR, 0);
    EXPECT_TRUE(measure.IS_ATOMIC);

    db->ExecSQL(QStringLiteral("INSERT INTO MEASURE (ID, ARTICLE_ID, MEASURE_NAME_ID, FACTOR, IS_ATOMIC) VALUES (12, 4, 5, 10, 'F')"));
    measure.ActionRequestID = 77;
    QSqlQuery q = db->OpenQuery(QStringLiteral("SELECT * FROM MEASURE"));
    ASSERT_TRUE(q.next());
    // LoadFromDataSet takes ID and fields from the record but keeps the ActionRequestID that was
    // set before it.
    measure.LoadFromDataSet(q.record());
    EXPECT_EQ(measure.GetID(), 12);
    EXPECT_EQ(measure.ActionRequestID, 77);
    EXPECT_EQ(measure.ARTICLE_ID, 4);
    EXPECT_EQ(measure.MEASURE_NAME_ID, 5);
    EXPECT_EQ(measure.FACTOR, 10);
    EXPECT_FALSE(measure.IS_ATOMIC);

    TArticleMeasure read(*db, *options);
    StreamInto(measure, read);
    EXPECT_EQ(read.GetID(), 12);
    // Streaming drops ActionRequestID just as it does for article groups, while Assign keeps it.
    EXPECT_EQ(read.ActionRequestID, -1);
    EXPECT_EQ(read.FACTOR, 10);
    EXPECT_EQ(read.MEASURE_NAME_ID, 5);
    EXPECT_FALSE(read.IS_ATOMIC);

    TArticleMeasure assigned(*db, *options);
    assigned.Assign(&measure);
    EXPECT_EQ(assigned.ActionRequestID, 77);
    EXPECT_EQ(assigned.ARTICLE_ID, 4);
    TMeasureName other(*db, *options);
    ExpectAssignRefused(assigned, other, QStringLiteral("Invalid assign operation on TArticleMeasure"));

    QString error;
    // A measure is saved only as part of its article, so all three calls return false, and the
    // MEASURE row stays.
    EXPECT_FALSE(measure.SaveToDB(error));
    EXPECT_FALSE(measure.DeleteFromDB(12));
    EXPECT_FALSE(measure.LoadFromNomUpdateTable(77));
    EXPECT_EQ(Count(QStringLiteral("MEASURE")), 1);
}
