// The old drug-disease list, fix packages, the drug list, history snapshots,
// an operator's system operation and the history apply, each run on a
// pharmacy database through the requests the engine raises.
#include "PharmacyScriptsFixture.h"

#include "RecordingProgressInfo.h"
#include "UpdateTestApp.h"
#include "history/HistoryApply.h"
#include "business/SQLDataPack.h"
#include "db/EnvVarNames.h"
#include "foundation/SqlText.h"

#include <QFile>

TEST_F(PharmacyScriptsTest, OldDrugDiseaseLinksReplaceTheLinks)
{
    // The old-format list is handed over encoded, so the built decoder program is linked into the
    // database's application directory where the apply can find it.
    ASSERT_TRUE(QFile::link(UpdateTestApp::BuiltTool(kDecoderProgram), database->AppDir() + QLatin1Char('/') + kDecoderProgram));
    SeedBoth(QStringLiteral("DRUG_DISEASE"), QStringLiteral("ID, MKB, NZOK_CODE"), {QStringLiteral("1, 'Z99', 'OLD1'")});
    // The single seeded link has id 1, so the pharmacy sequence restarts at 1 to keep new ids
    // above it.
    SeedPharmacy(QStringLiteral("ALTER SEQUENCE DRUG_DISEASE_ID RESTART WITH 1;"));
    // The old format starts with a date line, followed by one tab-separated code and disease line
    // per link.
    QStringList lines{QStringLiteral("15.03.2011")}, expected;
    for (int i = 1; i <= 650; ++i) {
        // Codes wrap at 350, so codes repeat with other diseases. Every fourth line writes its
        // disease code in lower case with "*", and the expected rows use the normal form. The
        // expected list leaves out the seeded Z99 link, so the old links must be replaced, not
        // merged.
        lines << QStringLiteral("%1\t%2").arg(Code(i % 350 + 1), i % 4 ? Mkb(i) : Mkb(i).toLower() + QStringLiteral("*"));
        expected << Mkb(i) + QLatin1Char('|') + Code(i % 350 + 1);
    }
    const QString encoded = database->AppDir() + QStringLiteral("/in/ADRUGDIS.cod");
    QDir().mkpath(database->AppDir() + QStringLiteral("/in"));
    // The lines are joined and ended with CRLF, encoded to CP1251, and only then put through the
    // old-format encoding into the file the apply reads.
    UpdateTestApp::EncodeOldFormat(Cp1251::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")), encoded);
    APPLY_OR_SKIP(ukOldDrugDisease, encoded);
    ASSERT_EQ(RunNewRequests(), QString());
    EXPECT_TRUE(SameRows(pharmacy->Rows(QStringLiteral("SELECT MKB, NZOK_CODE FROM DRUG_DISEASE"), 2), expected));
}

TEST_F(PharmacyScriptsTest, AFixPackageAndItsCommandRunOnThePharmacy)
{
    // The three seeded diseases are A01.0..A03.0, named as the expected rows show.
    SeedDiseases(3);
    // A package whose tags lie in comments is itself a pharmacy script.
    const QString package = Put(QStringLiteral("fix 1.FXC"), Cp1251::encode(QStringLiteral(
        "/* <nzok_update_date>15.03.2011</nzok_update_date>\r\n<fix_index>1</fix_index>\r\n<comment>поправка</comment>\r\n"
        "<kzq_command><min_version>0.0.0.1</min_version><sql_cmd>UPDATE DISEASE SET IS_CHRONIC = 'T' WHERE MKB = 'A02.0';"
        "</sql_cmd></kzq_command> */\r\n"
        "UPDATE DISEASE SET NAME = 'Поправено: O''Нийл; \"x\" \\' WHERE MKB = 'A01.0';\r\n"
        "INSERT INTO NZOK_INACTIVE_AFTER_DATE (NZOK_CODE) VALUES ('NZ0001');\r\n")));
    APPLY_OR_SKIP(ukFixPackage, package);
    ASSERT_EQ(RunNewRequests(), QString());
    // A03.0 is touched by neither statement and keeps its seeded values.
    EXPECT_EQ(pharmacy->Rows(QStringLiteral("SELECT MKB, NAME, IS_CHRONIC FROM DISEASE ORDER BY MKB"), 3),
              (QStringList{QStringLiteral("A01.0|Поправено: O'Нийл; \"x\" \\|F"), QStringLiteral("A02.0|Заболяване 2|T"),
                           QStringLiteral("A03.0|Заболяване 3|F")}));
    EXPECT_EQ(pharmacy->Value(QStringLiteral("SELECT NZOK_CODE FROM NZOK_INACTIVE_AFTER_DATE")), QStringLiteral("NZ0001"));
}

TEST_F(PharmacyScriptsTest, DrugListEndsWithTheListedDrugsActiveAndTheOthersInactive)
{
    SeedDrugs(400);
    QStringList lines, expected;
    for (int i = 1; i <= 400; ++i) {
        // Every eighth drug is dropped from the list. It ends inactive with its amount still
        // 5.0000 and all three flags 'F'.
        if (i % 8 == 0) { // no longer listed: inactive, amount kept
            expected << QStringLiteral("%1|F|5.0000|F|F|F").arg(Code(i));
            continue;
        }
        // Fields: ATC, generic name, code, trade name, producer, strength,
        // suffix, quantity per pack, measure, drug flag, product group,
        // medical article type, NZOK group, free, amount, fully paid, divisible.
        const QString amount = QString::number(5 + i % 7 * 1.25, 'f', 2);
        const bool free = i % 3 == 0, paid = i % 5 == 0, divisible = i % 2 == 0;
        lines << QStringList{QStringLiteral("N02BE01"), Field(Tricky(QStringLiteral("Генерика"), i)), Code(i),
                             QStringLiteral("Лекарство %1").arg(i), QStringLiteral("Производител"), QStringLiteral("%1 mg").arg(i),
                             QString(), QStringLiteral("10"), QStringLiteral("ТАБЛЕТКИ"), QStringLiteral("1"), QStringLiteral("1"),
                             QStringLiteral("0"), QStringLiteral("0"), free ? QStringLiteral("1") : QStringLiteral("0"), amount,
                             paid ? QStringLiteral("1") : QStringLiteral("0"), divisible ? QStringLiteral("1") : QStringLiteral("0")}
                     .join(QLatin1Char('|'));
        expected << QStringLiteral("%1|T|%2|%3|%4|%5")
                        .arg(Code(i), QString::number(amount.toDouble(), 'f', 4), FlagText(free), FlagText(paid), FlagText(divisible));
    }
    APPLY_OR_SKIP(ukDrugs, PutList(QStringLiteral("DRUGS-15-03-2011.NDU"), lines));
    // Applying a well-formed list must not leave any message on the engine.
    EXPECT_EQ(engine->Messages, QStringList());
    ASSERT_EQ(RunNewRequests(), QString());
    EXPECT_TRUE(SameRows(pharmacy->Rows(QStringLiteral("SELECT NZOK_CODE, IS_ACTIVE, REINBURSEMENT, IS_FREE, IS_FULLY_PAID, "
                                                       "IS_DIVISIBLE FROM ARTICLE_NZOK"),
                                        6),
                         expected));
    // The amounts before the list are kept as the old ones.
    EXPECT_EQ(pharmacy->Value(QStringLiteral("SELECT COUNT(*) FROM ARTICLE_NZOK WHERE REINBURSEMENT_OLD <> 5")), QStringLiteral("0"));
    EXPECT_TRUE(MarchHistory(QStringLiteral("SELECT NZOK_CODE, IS_ACTIVE, REINBURSEMENT, IS_FREE, IS_FULLY_PAID, IS_DIVISIBLE FROM %1"),
                             QStringLiteral("NHIF_ART_NZOK_HIST"), 6, expected));
    EXPECT_EQ(PharmacyLastUpdate(EnvVar::NZOKLastUpdateDrugs), QStringLiteral("15.03.2011"));
}

TEST_F(PharmacyScriptsTest, SnapshotsCopyTheTablesIntoTheirHalfMonthOnce)
{
    SeedDrugs(350);
    SeedDiseases(40);
    SeedBoth(QStringLiteral("DRUG_DISEASE"), QStringLiteral("ID, MKB, NZOK_CODE"),
             {QStringLiteral("1, 'A01.0', 'NZ0001'"), QStringLiteral("2, 'A02.0', 'NZ0001'")});
    // Two files of the same half month: the later copy replaces the earlier one.
    for (const QDate date : {QDate(2012, 2, 16), QDate(2012, 2, 29)}) {
        engine->SnapshotArticleNZOK(date);
        engine->SnapshotDrugDisease(date);
        engine->SnapshotDiseases(date);
        // Each pass stores its date as the last update, so the later date is the one left.
        engine->StoreLastUpdate(EnvVar::NZOKLastUpdateDrugs, date);
    }
    // Only one period row may result, running from the first date to the second.
    ASSERT_EQ(RunNewRequests(), QString());
    EXPECT_EQ(pharmacy->Rows(QStringLiteral("SELECT START_DATE, END_DATE FROM NHIF_PERIOD"), 2),
              QStringList{QStringLiteral("2012-02-16|2012-02-29")});
    // These are the 27 columns compared below. The count passed to Rows must match them.
    const QString columns = QStringLiteral(
        "PRESCRIPTION_TYPE_ID, NZOK_CODE, NZOK_GROUP, QUANTITY_PER_PACK, MAX_PRICE, REINBURSEMENT, MAX_PRICE_OLD, "
        "REINBURSEMENT_OLD, MIN_RESERVE_NZOK, MIN_RESERVE_NZOK_MEASURE_ID, MAX_RESERVE_NZOK, IS_FREE, HAS_STICKER, "
        "IS_DIVISIBLE, DAY_DOSE_ALLOWED, IS_ACTIVE, NZOK_SHELF_ID, IS_STANDALONE, IS_CONTROLLED_DOSE, MIN_AGE, MAX_AGE, "
        "QUANTITY_LEFT_SALE_NZOK, DEFAULT_DISCOUNT_NZOK, PRESCRIPTION_PERIOD, PRODUCT_GROUP_ID, MEDICAL_ARTICLE_TYPE_ID, "
        "IS_FULLY_PAID");
    // After the snapshot, the history table holds the same rows as the current table.
    EXPECT_TRUE(SameRows(pharmacy->Rows(QStringLiteral("SELECT %1 FROM NHIF_ART_NZOK_HIST").arg(columns), 27),
                         pharmacy->Rows(QStringLiteral("SELECT %1 FROM ARTICLE_NZOK").arg(columns), 27)));
    EXPECT_TRUE(SameRows(pharmacy->Rows(QStringLiteral("SELECT MKB, NZOK_CODE FROM NHIF_DRUG_DIS_HIST"), 2),
                         pharmacy->Rows(QStringLiteral("SELECT MKB, NZOK_CODE FROM DRUG_DISEASE"), 2)));
    EXPECT_TRUE(SameRows(pharmacy->Rows(QStringLiteral("SELECT MKB, NAME, IS_ACTIVE, IS_CHRONIC FROM NHIF_DIS_HIST"), 4),
                         pharmacy->Rows(QStringLiteral("SELECT MKB, NAME, IS_ACTIVE, IS_CHRONIC FROM DISEASE"), 4)));
    EXPECT_EQ(PharmacyLastUpdate(EnvVar::NZOKLastUpdateDrugs), QStringLiteral("29.02.2012"));
}

TEST_F(PharmacyScriptsTest, AnOperatorsSystemOperationRunsOnThePharmacy)
{
    // What the SQL editor sends: the operator's Firebird script, lines as
    // typed, to one pharmacy.
    const QStringList firebird{
        QString(),
        QStringLiteral("SET TERM ^ ;"),
        QStringLiteral("CREATE PROCEDURE SP_MARK_CHRONIC (CODE VARCHAR(20)) AS"),
        QStringLiteral("BEGIN"),
        QStringLiteral("  UPDATE DISEASE SET IS_CHRONIC = 'T' WHERE MKB = :CODE;"),
        QStringLiteral("END^"),
        QStringLiteral("SET TERM ; ^"),
        QStringLiteral("COMMIT;"),
        QStringLiteral("INSERT INTO DISEASE (ID, MKB, NAME, IS_ACTIVE, IS_CHRONIC)"),
        QStringLiteral("  VALUES (GEN_ID(DISEASE_ID, 1), 'Q01', 'Име с ; и '' и \"\" и \\ и :', 'T', 'F');"),
        QStringLiteral("-- a comment; with a terminator"),
        QStringLiteral("EXECUTE PROCEDURE SP_MARK_CHRONIC('Q01');"),
    };
    // The MySQL side holds a single statement. The pharmacy checks below read only the Firebird
    // result.
    const QStringList mySQL{QStringLiteral("UPDATE DISEASE SET IS_CHRONIC = 'T' WHERE MKB = 'Q01';/*stmt_lim*/")};
    // A positive result is expected from raising the operation for the one pharmacy.
    EXPECT_GT(RaiseSystemOperation(*db, *options, firebird, mySQL, QString(), 2), 0);
    ASSERT_EQ(RunNewRequests(), QString());
    // Q01 ends chronic only if the procedure was created and then executed. The stored name keeps
    // the double quotes, while the doubled single quote became one.
    EXPECT_EQ(pharmacy->Rows(QStringLiteral("SELECT MKB, NAME, IS_CHRONIC FROM DISEASE"), 3),
              QStringList{QStringLiteral("Q01|Име с ; и ' и \"\" и \\ и :|T")});
}

TEST_F(PharmacyScriptsTest, HistoryApplyStatementFormsRunOnThePharmacy)
{
    // The statement forms of a history data file's records, written here by
    // hand: the delete of a record's row and the insert of the new one, for
    // each of the three kinds, keyed by the period's sub-select.
    const QString key = QStringLiteral("(SELECT NHIF_PERIOD_ID FROM SP_GENERATE_NHIF_PERIOD('01.01.2009', '15.01.2009')) ");
    // The insert is laid out one column per CRLF line with a blank line after VALUES (, and ID
    // comes from the table's generator.
    const QString drugInsert = QStringLiteral(
        "INSERT INTO NHIF_ART_NZOK_HIST \r\n( \r\nID, \r\nPRESCRIPTION_TYPE_ID, \r\nNZOK_CODE, \r\nNZOK_GROUP, \r\n"
        "QUANTITY_PER_PACK, \r\nMAX_PRICE, \r\nREINBURSEMENT, \r\nMAX_PRICE_OLD, \r\nREINBURSEMENT_OLD, \r\n"
        "MIN_RESERVE_NZOK, \r\nMIN_RESERVE_NZOK_MEASURE_ID, \r\nMAX_RESERVE_NZOK, \r\nIS_FREE, \r\nHAS_STICKER, \r\n"
        "IS_DIVISIBLE, \r\nDAY_DOSE_ALLOWED, \r\nIS_ACTIVE, \r\nNZOK_SHELF_ID, \r\nIS_STANDALONE, \r\n"
        "IS_CONTROLLED_DOSE, \r\nMIN_AGE, \r\nMAX_AGE, \r\nDEFAULT_DISCOUNT_NZOK, \r\nPRESCRIPTION_PERIOD, \r\n"
        "PRODUCT_GROUP_ID, \r\nMEDICAL_ARTICLE_TYPE_ID, \r\nIS_FULLY_PAID, \r\nNHIF_PERIOD_ID \r\n) VALUES (\r\n\r\n"
        "GEN_ID(NHIF_ART_NZOK_HIST_ID, 1), \r\n");
    // There are 26 values, in the column order after ID, and NHIF_PERIOD_ID comes last through the
    // key. Position 5 is MAX_PRICE 12.5, position 7 is MAX_PRICE_OLD NULL and position 20 is
    // MIN_AGE 1.5, as read back below.
    QStringList values{QStringLiteral("1"), QStringLiteral("'NZ0001'"), QStringLiteral("3"), QStringLiteral("10"),
                       QStringLiteral("12.5"), QStringLiteral("4.25"), QStringLiteral("NULL"), QStringLiteral("NULL"),
                       QStringLiteral("1"), QStringLiteral("NULL"), QStringLiteral("1"), QStringLiteral("'F'"),
                       QStringLiteral("'T'"), QStringLiteral("'F'"), QStringLiteral("NULL"), QStringLiteral("'T'"),
                       QStringLiteral("1"), QStringLiteral("'F'"), QStringLiteral("'F'"), QStringLiteral("1.5"),
                       QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("30"), QStringLiteral("1"),
                       QStringLiteral("0"), QStringLiteral("'F'")};
    QString drug = drugInsert;
    for (const QString &value : values)
        drug += value + QStringLiteral(", \r\n");
    drug += key + QStringLiteral(" \r\n);");
    // For each kind, the delete of the record's row comes before its insert: diseases, then links,
    // then drugs.
    const QString script = QStringList{
        QStringLiteral("DELETE FROM NHIF_DIS_HIST WHERE (MKB = 'A00') AND (NHIF_PERIOD_ID = %1);").arg(key),
        QStringLiteral("INSERT INTO NHIF_DIS_HIST (ID,MKB,NAME,IS_ACTIVE,IS_CHRONIC, NHIF_PERIOD_ID) VALUES "
                       "(GEN_ID(NHIF_DIS_HIST_ID, 1),'A00','Холера O''Нийл','T','F', %1);")
            .arg(key),
        QStringLiteral("DELETE FROM NHIF_DRUG_DIS_HIST WHERE (MKB = 'A00') AND (NZOK_CODE = 'NZ0001') AND (NHIF_PERIOD_ID = %1);")
            .arg(key),
        QStringLiteral("INSERT INTO NHIF_DRUG_DIS_HIST (ID, MKB, NZOK_CODE, NHIF_PERIOD_ID) VALUES "
                       "(GEN_ID(NHIF_DRUG_DIS_HIST_ID, 1), 'A00', 'NZ0001', %1);")
            .arg(key),
        QStringLiteral("DELETE FROM NHIF_ART_NZOK_HIST WHERE (NZOK_CODE = 'NZ0001') AND (NHIF_PERIOD_ID = %1);").arg(key),
        drug}.join(QStringLiteral("\r\n"));
    // The second run's deletes remove the first run's rows, so one row of each kind is left.
    for (int run = 0; run < 2; ++run) // a second apply replaces the rows
        ASSERT_EQ(pharmacy->Run(script), QString());
    // Joining to the period shows the rows landed in the period starting on the key's first day.
    EXPECT_EQ(pharmacy->Rows(QStringLiteral("SELECT H.MKB, H.NAME, P.START_DATE FROM NHIF_DIS_HIST H JOIN NHIF_PERIOD P ON "
                                            "P.ID = H.NHIF_PERIOD_ID"),
                             3),
              QStringList{QStringLiteral("A00|Холера O'Нийл|2009-01-01")});
    // A NULL column reads back as "<null>", and numbers read back with four decimals.
    EXPECT_EQ(pharmacy->Rows(QStringLiteral("SELECT NZOK_CODE, MAX_PRICE, MAX_PRICE_OLD, MIN_AGE FROM NHIF_ART_NZOK_HIST"), 4),
              QStringList{QStringLiteral("NZ0001|12.5000|<null>|1.5000")});
    EXPECT_EQ(pharmacy->Value(QStringLiteral("SELECT COUNT(*) FROM NHIF_DRUG_DIS_HIST")), QStringLiteral("1"));
}

TEST_F(PharmacyScriptsTest, HistoryDataFilesEndInTheirPeriod)
{
    // Records of the three kinds, with an apostrophe and Cyrillic in a name.
    const QString folder = database->AppDir() + QStringLiteral("/hist");
    QDir().mkpath(folder);
    QString diseases, links;
    for (int i = 1; i <= 200; ++i) {
        // One record per line, with an apostrophe and Cyrillic in each name, encoded to CP1251
        // below.
        diseases += QStringLiteral("<ROW><MKB>%1</MKB><NAME>Болест O'Нийл %2</NAME><IS_CHRONIC>F</IS_CHRONIC></ROW>\r\n")
                        .arg(Mkb(i))
                        .arg(i);
        links += QStringLiteral("<ROW><MKB>%1</MKB><NZOK_CODE>%2</NZOK_CODE></ROW>\r\n").arg(Mkb(i), Code(i));
    }
    WriteFileBytes(folder + QStringLiteral("/NHIF_DIS_HIST_1.xml"), Cp1251::encode(diseases));
    WriteFileBytes(folder + QStringLiteral("/NHIF_DRUG_DIS_HIST_1.xml"), Cp1251::encode(links));
    RecordingProgressInfo progress;
    THistoryApply apply(*db, *options, ui, progress);
    const QDate start(2009, 1, 1), end(2009, 1, 15);
    // The apply runs twice over the same files. The counts below staying at 200, with one period,
    // show that the rows were replaced.
    for (int run = 0; run < 2; ++run) { // applied twice: the rows are replaced
        apply.ApplyDiseaseHistory(folder + QStringLiteral("/NHIF_DIS_HIST_1.xml"), start, end);
        apply.ApplyDrugDiseaseHistory(folder + QStringLiteral("/NHIF_DRUG_DIS_HIST_1.xml"), start, end);
    }
    ASSERT_EQ(RunNewRequests(), QString());
    // Both runs must share one period row for the start day.
    EXPECT_EQ(pharmacy->Value(QStringLiteral("SELECT COUNT(*) FROM NHIF_PERIOD WHERE START_DATE = '01.01.2009'")),
              QStringLiteral("1"));
    EXPECT_EQ(pharmacy->Value(QStringLiteral("SELECT COUNT(*) FROM NHIF_DIS_HIST")), QStringLiteral("200"));
    EXPECT_EQ(pharmacy->Value(QStringLiteral("SELECT NAME FROM NHIF_DIS_HIST WHERE MKB = 'A01.0'")),
              QStringLiteral("Болест O'Нийл 1"));
    EXPECT_EQ(pharmacy->Value(QStringLiteral("SELECT COUNT(*) FROM NHIF_DRUG_DIS_HIST")), QStringLiteral("200"));
}

// A plain test with a pharmacy database of its own, since it needs none of the engine's requests.
TEST(PharmacyScripts, DrugListStatementFormsRunOnThePharmacy)
{
    // The drug list's statement forms, written here by hand with the values a
    // list gives them, so the pharmacy schema is checked against them before
    // the procedure itself runs in the test above.
    PharmacyDatabase pharmacy;
    // Two drugs with atomic measures of factor 10 and 20, and NZ0002 marked inactive after a date.
    ASSERT_EQ(pharmacy.Run(QStringLiteral(
                  "INSERT INTO ARTICLE (ID, NAME, IS_DRUG) VALUES (1, 'A', 'T');\r\n"
                  "INSERT INTO ARTICLE (ID, NAME, IS_DRUG) VALUES (2, 'B', 'T');\r\n"
                  "INSERT INTO ARTICLE_NZOK (ID, NZOK_CODE, MAX_PRICE, REINBURSEMENT) VALUES (1, 'NZ0001', 12.5, 3);\r\n"
                  "INSERT INTO ARTICLE_NZOK (ID, NZOK_CODE, MAX_PRICE, REINBURSEMENT) VALUES (2, 'NZ0002', 8, 2);\r\n"
                  "INSERT INTO MEASURE (ID, ARTICLE_ID, MEASURE_NAME_ID, FACTOR, IS_ATOMIC) VALUES (1, 1, 1, 10, 'T');\r\n"
                  "INSERT INTO MEASURE (ID, ARTICLE_ID, MEASURE_NAME_ID, FACTOR, IS_ATOMIC) VALUES (2, 2, 1, 20, 'T');\r\n"
                  "INSERT INTO NZOK_INACTIVE_AFTER_DATE (NZOK_CODE) VALUES ('NZ0002');")),
              QString());
    // The order matters. Old prices are saved from active rows before every row is deactivated,
    // and only then are the listed drugs reactivated and updated.
    const QString script = QStringList{
        QStringLiteral("UPDATE ARTICLE_NZOK SET MAX_PRICE_OLD=MAX_PRICE, REINBURSEMENT_OLD=REINBURSEMENT WHERE IS_ACTIVE='T';"),
        QStringLiteral("UPDATE ARTICLE_NZOK SET IS_ACTIVE='F' WHERE IS_ACTIVE='T';"),
        QStringLiteral("DELETE FROM NZOK_INACTIVE_AFTER_DATE WHERE NZOK_CODE='NZ0002';"),
        QStringLiteral("UPDATE ARTICLE_NZOK SET IS_ACTIVE='T' WHERE NZOK_CODE='NZ0001';"),
        QStringLiteral("UPDATE MEASURE SET MEASURE_NAME_ID=7 WHERE (ARTICLE_ID=1) AND (IS_ATOMIC='T');"),
        QStringLiteral("UPDATE ARTICLE SET PRODUCER_ID = 5,ATC_CODE='N02BE01',GENERICA='Парацетамол O''Нийл',"
                       "NAME='Име \"А\": 10',CYR_NAME='Име \"А\": 10',ACTIVE_QUANTITY='500 mg',IS_DRUG='F',"
                       "DRUG_TYPE_ID=NULL WHERE ID = 1;"),
        QStringLiteral("UPDATE ARTICLE SET IS_DRUG='T',DRUG_TYPE_ID=2 WHERE ID = 2;"),
        QStringLiteral("UPDATE ARTICLE_NZOK SET PRODUCT_GROUP_ID=2,MEDICAL_ARTICLE_TYPE_ID=1,NZOK_GROUP=3,IS_FREE='T',"
                       "REINBURSEMENT=12.5,IS_FULLY_PAID='F',IS_DIVISIBLE='T',IS_ACTIVE = 'T' WHERE NZOK_CODE='NZ0001';"),
        QStringLiteral("update article_nzok set is_active = (case when (   select factor from measure where (article_id = 2) "
                       "and (is_atomic = 'T')) = 20 then 'T' else 'F' end), quantity_per_pack = 20 where nzok_code = 'NZ0002';"),
    }.join(QStringLiteral("\r\n"));
    ASSERT_EQ(pharmacy.Run(script), QString());
    // Both rows got old values, so both started active. NZ0001 keeps 3 as its old amount while
    // taking 12.5 as the new one.
    EXPECT_EQ(pharmacy.Rows(QStringLiteral("SELECT NZOK_CODE, IS_ACTIVE, REINBURSEMENT, REINBURSEMENT_OLD, MAX_PRICE_OLD, "
                                           "QUANTITY_PER_PACK, IS_FREE FROM ARTICLE_NZOK ORDER BY ID"),
                            7),
              (QStringList{QStringLiteral("NZ0001|T|12.5000|3.0000|12.5000|1|T"),
                           QStringLiteral("NZ0002|T|2.0000|2.0000|8.0000|20|F")}));
    // The doubled quote is stored as one, and the double quotes and colon are kept.
    EXPECT_EQ(pharmacy.Value(QStringLiteral("SELECT GENERICA || '/' || NAME FROM ARTICLE WHERE ID = 1")),
              QStringLiteral("Парацетамол O'Нийл/Име \"А\": 10"));
    // The delete emptied the table of its only row.
    EXPECT_EQ(pharmacy.Value(QStringLiteral("SELECT COUNT(*) FROM NZOK_INACTIVE_AFTER_DATE")), QStringLiteral("0"));
}
