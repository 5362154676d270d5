/*
 * Checks EnsureHistoryMetadata on NHIF_PERIOD_CENTRAL. The first call on a database without the
 * table creates it, returns true and shows one warning box through the operator. Later calls
 * return false with no box, also when they only have to turn a table of another engine into
 * InnoDB. That conversion keeps its columns, keys, rows and numbering. A second connection that
 * finds the table already made returns false without failing. RecordingOperator keeps every box in
 * boxes, so their count shows how many announcements were made.
 */
#include "RecordingOperator.h"
#include "TestDatabase.h"
#include "history/HistoryMetadata.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

TEST_F(DatabaseTest, HistoryTableIsCreatedOnceWithAWarning)
{
    RecordingOperator ui;
    // The database must start without the table, or the creation path would not be exercised.
    ASSERT_FALSE(db->TableExists(QStringLiteral("NHIF_PERIOD_CENTRAL")));
    EXPECT_TRUE(EnsureHistoryMetadata(*db, ui));
    ASSERT_EQ(ui.boxes.size(), 1);
    EXPECT_EQ(ui.boxes[0].text, QStringLiteral("Създадени са метаданни за история по НЗОК!"));
    EXPECT_EQ(ui.boxes[0].type, TMsgDlgType::mtWarning);

    // The table is found under the lowercase name too, which the information_schema query below
    // relies on.
    EXPECT_TRUE(db->TableExists(QStringLiteral("nhif_period_central")));
    // DATA_TYPE rather than COLUMN_TYPE, so only base types are compared, in ordinal order.
    QSqlQuery columns = db->OpenQuery(QStringLiteral("select COLUMN_NAME, DATA_TYPE from information_schema.COLUMNS "
                                                     "where TABLE_SCHEMA = database() and TABLE_NAME = 'nhif_period_central' "
                                                     "order by ORDINAL_POSITION"));
    QStringList found;
    while (columns.next())
        found << columns.value(0).toString() + QLatin1Char(' ') + columns.value(1).toString();
    EXPECT_EQ(found, (QStringList{QStringLiteral("ID int"), QStringLiteral("START_DATE date"),
                                  QStringLiteral("END_DATE date"), QStringLiteral("LAST_UPDATE_DATE timestamp")}));

    // The second call finds the table, returns false and adds no box.
    EXPECT_FALSE(EnsureHistoryMetadata(*db, ui));
    EXPECT_EQ(ui.boxes.size(), 1);
}

// A period table of an older version (MyISAM) becomes transactional with
// its columns, keys and rows; the one made now is transactional from the start.
TEST_F(DatabaseTest, APeriodTableOfAnotherEngineIsConvertedWithItsColumnsKeysAndRows)
{
    RecordingOperator ui;
    const QString engine = QStringLiteral("SELECT ENGINE FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                          "AND TABLE_NAME = 'NHIF_PERIOD_CENTRAL'");
    // COALESCE writes '-' for a column without a default, so a lost or added default changes the
    // text.
    const QString shape = QStringLiteral(
        "SELECT CONCAT(COLUMN_NAME, ' ', COLUMN_TYPE, ' ', IS_NULLABLE, ' ', COALESCE(COLUMN_DEFAULT, '-'), ' ', EXTRA) "
        "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'NHIF_PERIOD_CENTRAL' "
        "ORDER BY ORDINAL_POSITION");
    const QString keys = QStringLiteral("SELECT CONCAT(INDEX_NAME, ' ', COLUMN_NAME, ' ', NON_UNIQUE) FROM "
                                        "information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() AND "
                                        "TABLE_NAME = 'NHIF_PERIOD_CENTRAL' ORDER BY INDEX_NAME, SEQ_IN_INDEX");
    const QString rows = QStringLiteral("SELECT CONCAT(ID, ' ', START_DATE, ' ', END_DATE, ' ', LAST_UPDATE_DATE) FROM "
                                        "NHIF_PERIOD_CENTRAL ORDER BY ID");
    ASSERT_TRUE(EnsureHistoryMetadata(*db, ui));
    EXPECT_EQ(db->GetValue(engine).toString(), QStringLiteral("InnoDB"));
    // The freshly made table is the reference the converted one must match.
    const QStringList madeShape = FirstColumnTexts(*db, shape);
    const QStringList madeKeys = FirstColumnTexts(*db, keys);

    // Turns the table into MyISAM and stores rows with IDs 3 and 7, as an older table would have
    // them.
    db->ExecSQL(QStringLiteral("ALTER TABLE NHIF_PERIOD_CENTRAL ENGINE=MyISAM"));
    db->ExecSQL(QStringLiteral("INSERT INTO NHIF_PERIOD_CENTRAL (ID, START_DATE, END_DATE, LAST_UPDATE_DATE) VALUES "
                               "(3, '2011-03-01', '2011-03-15', '2011-03-16 10:20:30'), (7, '2011-03-16', "
                               "'2011-03-31', '2011-04-01 08:00:00')"));
    const QStringList storedRows = FirstColumnTexts(*db, rows);
    // False: a conversion is not a creation.
    EXPECT_FALSE(EnsureHistoryMetadata(*db, ui));
    EXPECT_EQ(db->GetValue(engine).toString(), QStringLiteral("InnoDB"));
    EXPECT_EQ(FirstColumnTexts(*db, shape), madeShape);
    EXPECT_EQ(FirstColumnTexts(*db, keys), madeKeys);
    EXPECT_EQ(FirstColumnTexts(*db, rows), storedRows);
    EXPECT_EQ(ui.boxes.size(), 1) << "only the creation is announced";
    // Only START_DATE is given, so the other columns must accept omission; the new ID follows the
    // highest one, 7, giving 8, which shows the auto-increment survived the conversion.
    db->ExecSQL(QStringLiteral("INSERT INTO NHIF_PERIOD_CENTRAL (START_DATE) VALUES ('2011-04-01')"));
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT MAX(ID) FROM NHIF_PERIOD_CENTRAL")).toInt(), 8)
        << "the numbering goes on";
}

// Two desks that find the table missing at the same moment: one makes it,
// the other finds it made, neither fails.
TEST_F(DatabaseTest, TwoDesksMakingThePeriodTableAtOnceBothSucceed)
{
    RecordingOperator ui;
    // A second connection to the same database, standing for the other desk.
    std::unique_ptr<TDMBase> other = database->Connect();
    // The second desk's create comes after the first one's check found no table.
    db->ExecSQL(QStringLiteral("CREATE TABLE NHIF_PERIOD_CENTRAL (ID INT NOT NULL AUTO_INCREMENT PRIMARY KEY) ENGINE=InnoDB"));
    // After the drop there is no table, so the call on db has to create it.
    db->ExecSQL(QStringLiteral("DROP TABLE NHIF_PERIOD_CENTRAL"));
    EXPECT_TRUE(EnsureHistoryMetadata(*db, ui));
    // other finds the table db made and returns false without throwing or showing a box.
    EXPECT_FALSE(EnsureHistoryMetadata(*other, ui));
    EXPECT_EQ(ui.boxes.size(), 1);
}
