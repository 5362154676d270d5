/*
 * Applies each classifier list through ListProcedureTest's Apply, which hands a file name and its
 * text to the engine. It then checks the Firebird scripts raised for the pharmacies: the
 * per-record statements, the history copy of the touched table for the period ending on the file's
 * date, and the script that stores the new date. Worked cases pin the kind-specific rules: how
 * prescription codes map and combine, how ages in months become years, how diseases and suppliers
 * are matched as the database's collation matches them, and which lists are refused before
 * anything is queued.
 */
#include "ListProcedureFixture.h"

#include "BulgarianLocale.h"

namespace {

// The opening of the article history copy for the period 01.03.2011 to 15.03.2011; the period's
// old rows are deleted before the snapshot is inserted, so reapplying a file for that period
// replaces them instead of doubling them.
const QString kArticleSnapshotStart =
    QStringLiteral("DELETE FROM NHIF_ART_NZOK_HIST WHERE NHIF_PERIOD_ID = (SELECT NHIF_PERIOD_ID FROM "
                   "SP_GENERATE_NHIF_PERIOD('01.03.2011', '15.03.2011')); \r\nINSERT INTO NHIF_ART_NZOK_HIST \r\n");

// The expected statement that sets one drug's stored prescription type.
QString PrescriptionType(int value, const char *code)
{
    return QStringLiteral("UPDATE ARTICLE_NZOK SET PRESCRIPTION_TYPE_ID = %1 WHERE NZOK_CODE = '%2';")
        .arg(value)
        .arg(QLatin1String(code));
}

} // namespace

// A drug listed with the file codes 1 and 2 (stored 1 and 6) takes the value 7.
TEST_F(ListProcedureTest, PrescriptionTypesMapTheFileCodesAndCombineOneAndSix)
{
    struct Case
    {
        const char *list;
        QStringList statements;
    };
    // File codes map 1 to 1, 2 to 6, 3 to 5 and 4 to 2; a drug seen again is written 7 whichever
    // of 1 and 2 came first, e.g. "123|2" writes 6 and the following "123|1" writes 7. "abc" and
    // "ABC" count as one drug, so the later line combines the two and writes 7 under its own text.
    const Case cases[] = {
        {"123|1\r\n123|2\r\n", {PrescriptionType(1, "123"), PrescriptionType(7, "123")}},
        {"123|2\r\n123|1\r\n", {PrescriptionType(6, "123"), PrescriptionType(7, "123")}},
        {"124|4\r\n125|3\r\nabc|2\r\nABC|1\r\n",
         {PrescriptionType(2, "124"), PrescriptionType(5, "125"), PrescriptionType(6, "abc"), PrescriptionType(7, "ABC")}},
    };
    for (const Case &c : cases) {
        // Each case starts with no requests and with the stored date set back before the file's;
        // otherwise the second case would be refused as stale.
        db->ExecSQL(QStringLiteral("DELETE FROM ACTION_REQUEST"));
        db->SetEnvVar(QStringLiteral("NZOKLastUpdateDrugPrescription"), QStringLiteral("01.03.2011"));
        ASSERT_EQ(Apply(ukDrugPrescriptionType, QStringLiteral("DRUG-PRESC-15-03-2011.DPU"), QLatin1String(c.list)),
                  QString());
        const QStringList scripts = PharmacyScripts();
        ASSERT_EQ(scripts.size(), 1) << c.list;
        // Nothing resets the types first; the history copy and the date travel in the same request.
        EXPECT_TRUE(scripts.first().startsWith(Lines(c.statements) + QStringLiteral("\r\n") + kArticleSnapshotStart))
            << scripts.first().toStdString();
        EXPECT_TRUE(scripts.first().endsWith(
            DateScript(QStringLiteral("NZOKLastUpdateDrugPrescription"), QStringLiteral("15.03.2011"),
                       QStringLiteral("LAST_UPD_D_PRE"))));
    }
}

TEST_F(ListProcedureTest, APrescriptionFileWithoutLinesTakesNoHistoryCopy)
{
    // A prescription file with no lines is accepted, unlike the lists refused further below, and
    // raises only the date script.
    ASSERT_EQ(Apply(ukDrugPrescriptionType, QStringLiteral("DRUG-PRESC-15-03-2011.DPU"), QString()), QString());
    EXPECT_EQ(PharmacyScripts(), QStringList{DateScript(QStringLiteral("NZOKLastUpdateDrugPrescription"),
                                                        QStringLiteral("15.03.2011"), QStringLiteral("LAST_UPD_D_PRE"))});
    // No period row is created when no history copy is taken.
    EXPECT_EQ(Count(QStringLiteral("NHIF_PERIOD_CENTRAL")), 0);
}

// Ages are stored in years with two decimals and "." on any machine.
TEST_F(ListProcedureTest, PatientAgesAreWrittenInYears)
{
    // A Bulgarian locale, whose decimal separator is a comma, checks that the written numbers do
    // not follow the machine's locale.
    KC_USE_BULGARIAN_LOCALE(bulgarian);
    // Months become years rounded to two decimals: 18 gives 1.5, 1200 gives 100, 1 gives 0.08
    // (1/12 is about 0.083), and 0 stays 0.
    ASSERT_EQ(Apply(ukDrugPatientAge, QStringLiteral("DRUG-AGE-15-03-2011.DAU"), QStringLiteral("123|18|1200\r\n124|1|0\r\n")),
              QString());
    const QStringList scripts = PharmacyScripts();
    ASSERT_EQ(scripts.size(), 2);
    // Every drug is reset to ages 0 before the file's values are written.
    EXPECT_TRUE(scripts.first().startsWith(
        QStringLiteral("UPDATE ARTICLE_NZOK SET MIN_AGE = 0, MAX_AGE = 0;\r\n"
                       "UPDATE ARTICLE_NZOK SET MIN_AGE = 1.5, MAX_AGE = 100 WHERE NZOK_CODE = '123';\r\n"
                       "UPDATE ARTICLE_NZOK SET MIN_AGE = 0.08, MAX_AGE = 0 WHERE NZOK_CODE = '124';\r\n") +
        kArticleSnapshotStart))
        << scripts.first().toStdString();
    // For ages, the date goes out as a second, separate script.
    EXPECT_EQ(scripts.last(), DateScript(QStringLiteral("NZOKLastUpdateDrugAge"), QStringLiteral("15.03.2011"),
                                         QStringLiteral("LAST_UPD_D_AGE")));
}

// Known codes are updated, new ones inserted, and a disease the file leaves
// out stays inactive; the chronic flag is "1" only.
TEST_F(ListProcedureTest, DiseasesAreInsertedOrUpdatedAndTheRestStayInactive)
{
    // 'b01 ' differs from the file's B01 only in case and a trailing blank, so the collation finds
    // it; Z99 is not in the file.
    db->ExecSQL(QStringLiteral("INSERT INTO DISEASE (ID, MKB, NAME) VALUES (1, 'Z99', 'Стара'), (2, 'b01 ', 'Б')"));
    ASSERT_EQ(Apply(ukDiseases, QStringLiteral("MKBPHARM-15-03-2011.NIU"),
                    QStringLiteral("a00.1*|Холера  |1\r\nB01|Варицела|0\r\nC02|О'Нийл|2\r\n")),
              QString());
    const QString key = PeriodKey("01.03.2011", "15.03.2011");
    const QStringList scripts = PharmacyScripts();
    ASSERT_EQ(scripts.size(), 1);
    // 'a00.1*' is stored as 'A00.1' with chronic 'T' and its name's trailing blanks trimmed; B01
    // is updated in place with chronic 'F'. C02's flag 2 is not "1", so it gets 'F', and its
    // apostrophe is doubled for SQL; Z99 keeps the 'F' set by the first statement.
    EXPECT_EQ(scripts.first(),
              Lines({QStringLiteral("UPDATE DISEASE SET IS_ACTIVE='F';"),
                     QStringLiteral("INSERT INTO DISEASE (ID,MKB,NAME,IS_ACTIVE,IS_CHRONIC) VALUES (GEN_ID(DISEASE_ID, 1),"
                                    "'A00.1','Холера','T','T');"),
                     QStringLiteral("UPDATE DISEASE SET NAME='Варицела', IS_ACTIVE='T', IS_CHRONIC = 'F' WHERE MKB='B01';"),
                     QStringLiteral("INSERT INTO DISEASE (ID,MKB,NAME,IS_ACTIVE,IS_CHRONIC) VALUES (GEN_ID(DISEASE_ID, 1),"
                                    "'C02','О''Нийл','T','F');"),
                     QStringLiteral("DELETE FROM NHIF_DIS_HIST WHERE NHIF_PERIOD_ID = ") + key + QStringLiteral("; "),
                     QStringLiteral("INSERT INTO NHIF_DIS_HIST (ID,MKB,NAME,IS_ACTIVE,IS_CHRONIC, NHIF_PERIOD_ID) \r\n"
                                    "SELECT GEN_ID(NHIF_DIS_HIST_ID, 1), D.MKB, D.NAME, D.IS_ACTIVE, D.IS_CHRONIC, ") +
                         key + QStringLiteral(" \r\n FROM DISEASE D; "),
                     DateScript(QStringLiteral("NZOKLastUpdateDisease"), QStringLiteral("15.03.2011"),
                                QStringLiteral("LAST_UPD_DISEA"))}));
}

// An unknown sticker between known ones: the statements before it go first,
// then its supplier request, then the rest, then the date.
TEST_F(ListProcedureTest, ANewSupplierIsRaisedBetweenTheBatchesInFileOrder)
{
    // Stickers AA, bb and CC; the file's 'BB ' matches bb through the collation, while NN is
    // unknown.
    db->ExecSQL(QStringLiteral("INSERT INTO SUPPLIER (ID, STICKER, NAME) VALUES (5, 'AA', 'A'), (6, 'bb', 'B'), "
                               "(7, 'CC', 'C')"));
    ASSERT_EQ(Apply(ukSuppliers, QStringLiteral("STICKERS-15-03-2011.DDU"),
                    QStringLiteral("1|Алфа|AA\r\n2|Бета|BB \r\n3|Нов ООД|NN\r\n4|Гама|CC\r\n5|Нов ООД 2|nn\r\n")),
              QString());
    // System operations are NOM_ID 6, suppliers 3.
    EXPECT_EQ(RequestColumn(QStringLiteral("NOM_ID")), (QList<int>{6, 3, 6, 6}));
    const QList<int> requests = Requests();
    // The supplier created for NN, whose ID the later "nn" update must use.
    const int newId = db->GetValue(QStringLiteral("SELECT ID FROM SUPPLIER WHERE STICKER='NN'")).toInt();
    // The new supplier takes the file's name, is marked NZOK and tax-registered, and gets discount
    // method 1.
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT CONCAT(NAME, IS_NZOK_SUPPLIER, IS_TAX_REGISTERED, DISCOUNT_METHOD) "
                                          "FROM SUPPLIER WHERE ID=%1").arg(newId)),
              QStringLiteral("Нов ООДTT1"));
    const QString update = QStringLiteral("UPDATE SUPPLIER SET NAME='%1', IS_NZOK_SUPPLIER='T' WHERE ID=%2;");
    auto script = [&](int request) {
        return Cp1251::decode(ReadFileBytes(scripts + QStringLiteral("/fb_%1.sql").arg(request)));
    };
    // The first batch opens by clearing every supplier's NZOK flag, so a supplier the file leaves
    // out stays unflagged.
    EXPECT_EQ(script(requests[0]), Lines({QStringLiteral("UPDATE SUPPLIER SET IS_NZOK_SUPPLIER = 'F' WHERE "
                                                         "IS_NZOK_SUPPLIER = 'T';"),
                                          update.arg(QStringLiteral("Алфа")).arg(5), update.arg(QStringLiteral("Бета")).arg(6)}));
    // The second "nn" is the supplier this file created, found as the database would find it.
    EXPECT_EQ(script(requests[2]), Lines({update.arg(QStringLiteral("Гама")).arg(7),
                                          update.arg(QStringLiteral("Нов ООД 2")).arg(newId)}));
    // requests[1] is the supplier request itself; the date goes out only after every batch.
    EXPECT_EQ(script(requests[3]), DateScript(QStringLiteral("NZOKLastUpdateStickers"), QStringLiteral("15.03.2011"),
                                              QStringLiteral("LAST_UPD_STICK")));
}

// A malformed list stops before anything is queued, with the error of its
// line; a list that would only reset a table is refused.
TEST_F(ListProcedureTest, AMalformedOrEmptyListRaisesNothing)
{
    const QString noRecords = QStringLiteral(
        "Актуализационният файл не съдържа нито един запис!\r\nФайлът не е приложен, за да не бъдат изтрити данните в "
        "аптеките.");
    struct Case
    {
        TNZOKUpdateKind kind;
        const char *name;
        const char *list;
        QString error;
    };
    const Case cases[] = {
        {ukDrugDisease, "DRUG-MKB-15-03-2011.IDL", "1|A\r\n2|B\r\n3\r\n",
         QStringLiteral("Невалиден файлов формат!\r\nНа ред 3 от актуализационният файл, броят на стойностите е различен "
                        "от 2.")},
        {ukDrugPrescriptionType, "DRUG-PRESC-15-03-2011.DPU", "1|1\r\n2|4\r\n125|5\r\n",
         QStringLiteral("Невалиден код на тип рецепта 5 на ред 3 от актуализационния файл!\r\nДопустимите кодове са от 1 "
                        "до 4.")},
        {ukDrugPatientAge, "DRUG-AGE-15-03-2011.DAU", "1|0|12\r\n2|1,5|12\r\n",
         QStringLiteral("„1,5“ не е валидно цяло число (ред 2 от актуализационния файл).")},
        {ukDiseases, "MKBPHARM-15-03-2011.NIU", "A00|Холера|1\r\n\r\n", QStringLiteral(
             "Невалиден файлов формат!\r\nНа ред 2 от актуализационният файл, броят на стойностите е различен от 3.")},
        {ukDrugDisease, "DRUG-MKB-15-03-2011.IDL", "", noRecords},
        {ukDrugPatientAge, "DRUG-AGE-15-03-2011.DAU", "EOF\r\n", noRecords},
        {ukDiseases, "MKBPHARM-15-03-2011.NIU", "", noRecords},
        {ukSuppliers, "STICKERS-15-03-2011.DDU", "EOF|\r\n", noRecords},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Apply(c.kind, QLatin1String(c.name), QString::fromUtf8(c.list)), c.error) << c.name << " " << c.list;
        // A refused list leaves the engine's pharmacy statements empty, so nothing waits to be
        // flushed with a later file.
        EXPECT_TRUE(engine->PharmacySQL().isEmpty()) << c.name;
    }
    // An old-format drug-disease list that holds only its date line is refused the same way.
    EXPECT_EQ(ApplyOld(ukOldDrugDisease, QStringLiteral("15.03.2011\r\n")), noRecords);
    EXPECT_TRUE(Requests().isEmpty());
    // A refused list creates no period row.
    EXPECT_EQ(Count(QStringLiteral("NHIF_PERIOD_CENTRAL")), 0);
}

// A supplier without a sticker (NULL) is not a supplier with a blank one: a
// record whose sticker is blank is looked up as the database looks it up, and
// never renames that supplier in every pharmacy. A stored empty sticker is
// blank and is found.
TEST_F(ListProcedureTest, ABlankStickerFindsNoSupplierWithoutASticker)
{
    db->ExecSQL(QStringLiteral("INSERT INTO SUPPLIER (ID, STICKER, NAME) VALUES (5, NULL, 'Без стикер'), (6, 'AA', 'A')"));
    // While supplier 5's sticker is NULL, the database finds no supplier for a blank sticker.
    ASSERT_EQ(db->FindSupplierBySticker(QStringLiteral(" ")), -1); // the database's own answer
    // Only the queued requests matter in this pass, so the result is not checked.
    Apply(ukSuppliers, QStringLiteral("STICKERS-15-03-2011.DDU"), QStringLiteral("1|Алфа|AA\r\n2|Нов| \r\n"));
    // A new supplier is requested instead.
    EXPECT_EQ(RequestColumn(QStringLiteral("NOM_ID")).count(3), 1);
    const QList<int> requests = Requests();
    const QList<int> kinds = RequestColumn(QStringLiteral("NOM_ID"));
    // NOM_ID 6 marks system-operation requests; none of them may update supplier 5.
    for (qsizetype i = 0; i < requests.size(); ++i)
        if (kinds[i] == 6)
            EXPECT_FALSE(CentralScript(requests[i]).contains(QStringLiteral("WHERE ID=5;")));
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT NAME FROM SUPPLIER WHERE ID = 5")).toString(), QStringLiteral("Без стикер"));

    // Second pass: supplier 5 gets an empty sticker, the supplier the first pass created is
    // removed, and the stored date is set back so the same file is not stale.
    db->ExecSQL(QStringLiteral("DELETE FROM ACTION_REQUEST"));
    db->ExecSQL(QStringLiteral("UPDATE SUPPLIER SET STICKER = '' WHERE ID = 5"));
    db->ExecSQL(QStringLiteral("DELETE FROM SUPPLIER WHERE ID > 6")); // the supplier the first file created
    db->SetEnvVar(QStringLiteral("NZOKLastUpdateStickers"), QStringLiteral("01.03.2011"));
    // An empty stored sticker now equals the blank one, as the database answers.
    ASSERT_EQ(db->FindSupplierBySticker(QStringLiteral(" ")), 5);
    ASSERT_EQ(Apply(ukSuppliers, QStringLiteral("STICKERS-15-03-2011.DDU"), QStringLiteral("1|Алфа|AA\r\n2|Нов| \r\n")),
              QString());
    // The blank-sticker record now renames supplier 5.
    EXPECT_TRUE(PharmacyScripts().first().contains(QStringLiteral("UPDATE SUPPLIER SET NAME='Нов', IS_NZOK_SUPPLIER='T' "
                                                                  "WHERE ID=5;")));
}
