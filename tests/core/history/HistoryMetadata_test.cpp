#include "RecordingOperator.h"
#include "TestDatabase.h"
#include "history/HistoryMetadata.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

TEST_F(DatabaseTest, HistoryTableIsCreatedOnceWithAWarning)
{
    RecordingOperator ui;
    ASSERT_FALSE(db->TableExists(QStringLiteral("NHIF_PERIOD_CENTRAL")));
    EXPECT_TRUE(EnsureHistoryMetadata(*db, ui));
    ASSERT_EQ(ui.boxes.size(), 1);
    EXPECT_EQ(ui.boxes[0].text, QStringLiteral("Създадени са метаданни за история по НЗОК!"));
    EXPECT_EQ(ui.boxes[0].type, TMsgDlgType::mtWarning);

    EXPECT_TRUE(db->TableExists(QStringLiteral("nhif_period_central")));
    QSqlQuery columns = db->OpenQuery(QStringLiteral("select COLUMN_NAME, DATA_TYPE from information_schema.COLUMNS "
                                                     "where TABLE_SCHEMA = database() and TABLE_NAME = 'nhif_period_central' "
                                                     "order by ORDINAL_POSITION"));
    QStringList found;
    while (columns.next())
        found << columns.value(0).toString() + QLatin1Char(' ') + columns.value(1).toString();
    EXPECT_EQ(found, (QStringList{QStringLiteral("ID int"), QStringLiteral("START_DATE date"),
                                  QStringLiteral("END_DATE date"), QStringLiteral("LAST_UPDATE_DATE timestamp")}));

    EXPECT_FALSE(EnsureHistoryMetadata(*db, ui));
    EXPECT_EQ(ui.boxes.size(), 1);
}
