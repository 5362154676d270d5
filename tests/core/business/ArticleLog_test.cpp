/*
 * Checks the daily log that TArticle writes while creating and reading back an insert request.
 * Each parameter runs two passes, one with debug mode off and one with it on, each writing to its
 * own folder so that each DailyLogHere reads only its own pass. Lines tagged "[TArticle] " are
 * expected in both passes, and the before/after trace lines only when debug mode is on.
 */
#include "ArticleTestBase.h"
#include "DailyLogHere.h"
#include "QtPrinters.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class ArticleLogTest : public ArticleTestBase
{
};

} // namespace

INSTANTIATE_TEST_SUITE_P(BothForms, ArticleLogTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Parameters" : "Literals"; });

// The daily log follows an insert request step by step; the debug lines only
// in debug mode.
TEST_P(ArticleLogTest, AnInsertRequestIsLogged)
{
    for (bool debug : {false, true}) {
        // The options are rewritten on each pass, so the statement form comes from the test
        // parameter and debug mode from the loop.
        UseOptions(QStringLiteral("UseParametersInSQLStatements=%1\r\nUseDebugMode=%2\r\n")
                       .arg(GetParam() ? 1 : 0)
                       .arg(debug ? 1 : 0));
        const QString folder = database->AppDir() + (debug ? QStringLiteral("/debug") : QStringLiteral("/plain"));
        ASSERT_TRUE(QDir().mkpath(folder));
        DailyLogHere log(folder);
        TArticle article(*db, *options);
        // Each pass gets its own NZOK code, "D" or "P", so the second article does not match the
        // first one's code.
        FillDrug(article, debug ? QStringLiteral("D") : QStringLiteral("P"), 10);
        article.PrepareForActualization(true, 2);
        QString error;
        ASSERT_TRUE(TArticle::CreateActionRequest(article, QString(), 0, error)) << error.toStdString();
        TArticle loaded(*db, *options);
        // Loading the copy back produces the "MeasuresLoaded" and "Loaded MeasureID:" lines
        // checked below.
        ASSERT_TRUE(loaded.LoadFromNomUpdateTable(article.ActionRequestID));
        const QString text = log.Text();
        for (const char *line : {"Inserting article...", "SaveMeasures After MeasuresModifiedCheck",
                                 "SetNewMeasuresFromTempMeasures", "MeasuresLoaded from NOM_UPDATE_MEASURE",
                                 "MeasureID: 0", "Loaded MeasureID:"})
            EXPECT_TRUE(text.contains(QStringLiteral("[TArticle] ") + QString::fromUtf8(line))) << line;
        // These lines are expected exactly when debug is true; comparing the contains result to
        // the flag checks both their absence and their presence.
        for (const char *line : {"before TArticle.SaveToDB.SaveMeasure", "after TArticle.SaveToDB.SaveMeasure",
                                 "before SaveActionRequestData(ANomUpdateTablePrivateParams)",
                                 "after SaveActionRequestData(ANomUpdateTablePrivateParams)",
                                 "before SaveMeasuresToNomUpdateTable", "Saving Measures To NomUpdateTable"})
            EXPECT_EQ(text.contains(QString::fromUtf8(line)), debug) << line << " debug " << debug;
    }
}
