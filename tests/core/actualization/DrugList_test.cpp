#include "DrugListFixture.h"

#include "BulgarianLocale.h"
#include "actualization/CutList.h"
#include "actualization/RecordFile.h"
#include "db/EnvVarNames.h"
#include "foundation/Errors.h"
#include "foundation/Utf8Text.h"

namespace {

// The file's error, or empty.
QString ErrorOf(const std::function<void()> &apply)
{
    try {
        apply();
    } catch (const EKCentralError &e) {
        return e.message();
    }
    return {};
}

} // namespace

// An unchanged drug is only reactivated; a drug the list no longer holds stays
// inactive; the stored quantities follow the atomic measures at once.
TEST_F(DrugListTest, AnUnchangedDrugIsOnlyReactivated)
{
    StoreDrug(10, QStringLiteral("A10"));
    StoreDrug(11, QStringLiteral("A11"));
    db->ExecSQL(QStringLiteral("UPDATE ARTICLE_NZOK SET QUANTITY_PER_PACK = 7 WHERE ID = 11"));
    Apply({Record(QStringLiteral("A10"))});
    EXPECT_EQ(Statements(true), (QStringList{kPriceKeeping, kDeactivation, Reactivation(QStringLiteral("A10"))}));
    const int request = RequestsOf(6).first();
    EXPECT_EQ(MySQLScript(request).at(1), kDeactivation + QStringLiteral("/*stmt_lim*/"));
    EXPECT_EQ(RequestKinds(), QStringList{QStringLiteral("6/2/акт.НЗОК - сис.операции")});
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT QUANTITY_PER_PACK FROM ARTICLE_NZOK WHERE ID = 11")).toInt(), 20);
    EXPECT_TRUE(engine->Messages.isEmpty());
    // The history snapshot of the period follows, in the same last request.
    EXPECT_TRUE(FirebirdScript(RequestsOf(6).last()).join(QString()).contains(QStringLiteral("NHIF_ART_NZOK_HIST")));
}

// A list saved in UTF-8 would be read as other Windows-1251 letters
// ("РўСЂРёС„Р°СЂРјР°") and written to the central tables and the pharmacies:
// it is refused before anything is queued or stored.
TEST_F(DrugListTest, AListInUtf8IsRefusedBeforeAnyWork)
{
    StoreDrug(10, QStringLiteral("A10"));
    QStringList record = Record(QStringLiteral("A11"));
    record[4] = QStringLiteral("ТРИФАРМА");
    const QString file = Put(QStringLiteral("ANEWDRUG.txt"), (record.join(QLatin1Char('|')) + QStringLiteral("\r\n")).toUtf8());
    EXPECT_EQ(ErrorOf([&] { engine->UpdateDrugs(file, QDate(2011, 3, 1)); }), Utf8FileError(file));
    EXPECT_TRUE(RequestKinds().isEmpty());
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM PRODUCER")).toInt(), 2);
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ARTICLE")).toInt(), 1);
}

// NZOK_INACTIVE_AFTER_DATE is touched only when the file is later than the variable.
TEST_F(DrugListTest, TheInactiveAfterDateDecidesTheRelease)
{
    StoreDrug(10, QStringLiteral("A10"));
    db->ExecSQL(QStringLiteral("INSERT INTO NZOK_INACTIVE_AFTER_DATE (NZOK_CODE) VALUES ('a10'), ('B''1')"));
    const struct
    {
        const char *variable;
        bool released;
    } cases[] = {{"28.02.2011", true}, {"01.03.2011", false}, {"02.03.2011", false}};
    for (const auto &c : cases) {
        db->ExecSQL(QStringLiteral("DELETE FROM ACTION_REQUEST"));
        db->SetEnvVar(EnvVar::NZOKInactiveAfterPrescriptionDate, QLatin1String(c.variable));
        StoreDrug(20, QStringLiteral("B'1"));
        Apply({Record(QStringLiteral("A10")), Record(QStringLiteral("B'1"))});
        QStringList expected;
        if (c.released)
            expected << QStringLiteral("DELETE FROM NZOK_INACTIVE_AFTER_DATE WHERE NZOK_CODE='A10';");
        expected << Reactivation(QStringLiteral("A10"));
        if (c.released)
            expected << QStringLiteral("DELETE FROM NZOK_INACTIVE_AFTER_DATE WHERE NZOK_CODE='B''1';");
        // The code's apostrophe is doubled: the statement stays one text.
        expected << Reactivation(QStringLiteral("B''1"));
        EXPECT_EQ(Statements(), expected) << c.variable;
        db->ExecSQL(QStringLiteral("DELETE FROM MEASURE WHERE ARTICLE_ID = 20"));
        db->ExecSQL(QStringLiteral("DELETE FROM ARTICLE_NZOK WHERE ID = 20"));
        db->ExecSQL(QStringLiteral("DELETE FROM ARTICLE WHERE ID = 20"));
    }
    EXPECT_EQ(Count(QStringLiteral("NZOK_INACTIVE_AFTER_DATE")), 2);
}

// Changed columns of a known drug are sent as column updates; the amount is
// written with "." on any machine and the drug flag as the list gives it.
TEST_F(DrugListTest, ChangedColumnsAreUpdated)
{
    KC_USE_BULGARIAN_LOCALE(locale);
    const struct
    {
        int field;
        const char *value;
        const char *article; // the ARTICLE column list, or null
        const char *nzok;    // the ARTICLE_NZOK column list
    } cases[] = {
        {14, "12.5", nullptr, "REINBURSEMENT=12.5,IS_ACTIVE = 'T'"},
        {14, "1 250", nullptr, "REINBURSEMENT=1250,IS_ACTIVE = 'T'"},
        {0, "N02BA0'1", "ATC_CODE='N02BA0''1'", "IS_ACTIVE = 'T'"},
        {1, "", "GENERICA=''", "IS_ACTIVE = 'T'"},
        {3, "Аспирин С", "NAME='АСПИРИН С ТАБЛЕТКИ 500 MG ',CYR_NAME='АСПИРИН С ТАБЛЕТКИ 500 MG '", "IS_ACTIVE = 'T'"},
        {5, "100 MG", "NAME='АСПИРИН ТАБЛЕТКИ 100 MG ',CYR_NAME='АСПИРИН ТАБЛЕТКИ 100 MG ',ACTIVE_QUANTITY='100 MG'",
         "IS_ACTIVE = 'T'"},
        {9, "0", "IS_DRUG='F',DRUG_TYPE_ID=NULL", "IS_ACTIVE = 'T'"},
        {10, "3", nullptr, "PRODUCT_GROUP_ID=3,IS_ACTIVE = 'T'"},
        {11, "2", nullptr, "MEDICAL_ARTICLE_TYPE_ID=2,IS_ACTIVE = 'T'"},
        {12, "x", nullptr, "NZOK_GROUP=0,IS_ACTIVE = 'T'"},
        {13, "1", nullptr, "IS_FREE='T',IS_ACTIVE = 'T'"},
        {15, "1", nullptr, "IS_FULLY_PAID='T',IS_ACTIVE = 'T'"},
        {16, "1", nullptr, "IS_DIVISIBLE='T',IS_ACTIVE = 'T'"},
        // Blanks around a text, a code in another case: nothing to update, but reactivated all the same.
        {1, " ACETYLSALICYLIC ACID ", nullptr, nullptr},
        {2, "a10", nullptr, "IS_ACTIVE = 'T'"},
    };
    for (const auto &c : cases) {
        db->ExecSQL(QStringLiteral("DELETE FROM ACTION_REQUEST"));
        StoreDrug(10, QStringLiteral("A10"));
        QStringList record = Record(QStringLiteral("A10"));
        record[c.field] = QString::fromUtf8(c.value);
        Apply({record});
        const QString code = record.at(2);
        QStringList expected;
        if (c.article)
            expected << QStringLiteral("UPDATE ARTICLE SET %1 WHERE ID = 10;").arg(QString::fromUtf8(c.article));
        expected << (c.nzok ? QStringLiteral("UPDATE ARTICLE_NZOK SET %1 WHERE NZOK_CODE='%2';")
                                  .arg(QString::fromUtf8(c.nzok), code)
                            : Reactivation(code));
        EXPECT_EQ(Statements(), expected) << c.field << " " << c.value;
        EXPECT_EQ(RequestsOf(1).size() + RequestsOf(4).size(), 0);
        for (const char *table : {"MEASURE WHERE ARTICLE_ID", "ARTICLE_NZOK WHERE ID", "ARTICLE WHERE ID"})
            db->ExecSQL(QStringLiteral("DELETE FROM %1 = 10").arg(QLatin1String(table)));
    }
}

// A changed drug flag is written as listed: a drug keeps its stored drug
// type (the record has none), an article that is no drug has none.
TEST_F(DrugListTest, ADrugFlagIsWrittenAsListedAndADrugKeepsItsType)
{
    const struct
    {
        const char *storedFlag;
        const char *storedType;
        const char *listed;
        const char *columns;
    } cases[] = {
        {"NULL", "2", "1", "IS_DRUG='T',DRUG_TYPE_ID=2"},
        {"'F'", "1", "1", "IS_DRUG='T',DRUG_TYPE_ID=1"},
        {"'F'", "NULL", "1", "IS_DRUG='T',DRUG_TYPE_ID=NULL"},
        {"'T'", "2", "0", "IS_DRUG='F',DRUG_TYPE_ID=NULL"},
    };
    for (const auto &c : cases) {
        db->ExecSQL(QStringLiteral("DELETE FROM ACTION_REQUEST"));
        db->ExecSQL(QStringLiteral("DELETE FROM MEASURE"));
        db->ExecSQL(QStringLiteral("DELETE FROM ARTICLE_NZOK"));
        db->ExecSQL(QStringLiteral("DELETE FROM ARTICLE"));
        StoreDrug(10, QStringLiteral("A10"));
        db->ExecSQL(QStringLiteral("UPDATE ARTICLE SET IS_DRUG = %1, DRUG_TYPE_ID = %2 WHERE ID = 10")
                        .arg(QLatin1String(c.storedFlag), QLatin1String(c.storedType)));
        QStringList record = Record(QStringLiteral("A10"));
        record[9] = QLatin1String(c.listed);
        Apply({record});
        EXPECT_EQ(Statements(),
                  (QStringList{QStringLiteral("UPDATE ARTICLE SET %1 WHERE ID = 10;").arg(QLatin1String(c.columns)),
                               QStringLiteral("UPDATE ARTICLE_NZOK SET IS_ACTIVE = 'T' WHERE NZOK_CODE='A10';")}))
            << c.storedFlag << " " << c.storedType << " " << c.listed;
    }
}

// Another producer name: a known producer (compared as the database compares)
// is only referred to; an unknown one is requested first, once per file.
TEST_F(DrugListTest, AnotherProducerIsReferredToOrRequested)
{
    StoreDrug(10, QStringLiteral("A10"));
    StoreDrug(11, QStringLiteral("A11"));
    StoreDrug(12, QStringLiteral("A12"));
    QStringList known = Record(QStringLiteral("A10"));
    known[4] = QStringLiteral("актавис  ");
    QStringList unknown = Record(QStringLiteral("A11"));
    unknown[4] = QStringLiteral("Байер");
    QStringList again = Record(QStringLiteral("A12"));
    again[4] = QStringLiteral("БАЙЕР");
    Apply({known, unknown, again});
    const int bayer = db->GetValue(QStringLiteral("SELECT ID FROM PRODUCER WHERE NAME = 'Байер'")).toInt();
    ASSERT_GT(bayer, 2);
    EXPECT_EQ(Statements(), (QStringList{QStringLiteral("UPDATE ARTICLE SET PRODUCER_ID = 2 WHERE ID = 10;"),
                                         QStringLiteral("UPDATE ARTICLE_NZOK SET IS_ACTIVE = 'T' WHERE NZOK_CODE='A10';"),
                                         QStringLiteral("UPDATE ARTICLE SET PRODUCER_ID = %1 WHERE ID = 11;").arg(bayer),
                                         QStringLiteral("UPDATE ARTICLE_NZOK SET IS_ACTIVE = 'T' WHERE NZOK_CODE='A11';"),
                                         QStringLiteral("UPDATE ARTICLE SET PRODUCER_ID = %1 WHERE ID = 12;").arg(bayer),
                                         QStringLiteral("UPDATE ARTICLE_NZOK SET IS_ACTIVE = 'T' WHERE NZOK_CODE='A12';")}));
    // The statements before the producer request travel in a request of their own, before it.
    const QStringList kinds = RequestKinds();
    ASSERT_GE(kinds.size(), 3);
    EXPECT_EQ(kinds.mid(0, 2), (QStringList{QStringLiteral("6/2/акт.НЗОК - сис.операции"),
                                            QStringLiteral("4/1/акт.НЗОК - нов производител")}));
    EXPECT_EQ(RequestsOf(4).size(), 1);
}

// Another measure name renames the atomic measure; a changed quantity per
// pack raises one change request and no column update.
TEST_F(DrugListTest, MeasureAndQuantityChanges)
{
    StoreDrug(10, QStringLiteral("A10"));
    StoreDrug(11, QStringLiteral("A11"));
    QStringList renamed = Record(QStringLiteral("A10"));
    renamed[8] = QStringLiteral("АМПУЛИ");
    QStringList repacked = Record(QStringLiteral("A11"));
    repacked[7] = QStringLiteral("30");
    repacked[14] = QStringLiteral("2");
    Apply({renamed, repacked});
    EXPECT_EQ(Statements(),
              (QStringList{QStringLiteral("UPDATE MEASURE SET MEASURE_NAME_ID=3 WHERE (ARTICLE_ID=10) AND (IS_ATOMIC='T');"),
                           QStringLiteral("UPDATE ARTICLE SET NAME='АСПИРИН АМПУЛИ 500 MG ',CYR_NAME='АСПИРИН АМПУЛИ 500 MG ' "
                                          "WHERE ID = 10;"),
                           QStringLiteral("UPDATE ARTICLE_NZOK SET IS_ACTIVE = 'T' WHERE NZOK_CODE='A10';")}));
    EXPECT_EQ(RequestKinds().mid(0, 2), (QStringList{QStringLiteral("6/2/акт.НЗОК - сис.операции"),
                                                     QStringLiteral("1/2/акт. НЗОК - промяна на стока")}));
    const QString request = QString::number(RequestsOf(1).first());
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT CONCAT(NOM_KEY, SYNC_REQUIRED) FROM ACTION_REQUEST WHERE ID = ") + request)
                  .toString(),
              QStringLiteral("11T"));
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT CONCAT(QUANTITY_PER_PACK, '/', REINBURSEMENT, '/', IS_ACTIVE) FROM "
                                          "NOM_UPDATE_ARTICLE_NZOK WHERE ACTION_REQUEST_ID = ") + request)
                  .toString(),
              QStringLiteral("30/2.0000/T"));
    EXPECT_EQ(FirstColumnTexts(*db, QStringLiteral("SELECT CONCAT(MEASURE_NAME_ID, '/', FACTOR, '/', IS_ATOMIC) FROM "
                                                   "NOM_UPDATE_MEASURE WHERE ACTION_REQUEST_ID = ") + request +
                                        QStringLiteral(" ORDER BY FACTOR")),
              (QStringList{QStringLiteral("1/1/F"), QStringLiteral("2/30/T")}));
}

// A new drug with a new producer and a new measure name: the pending
// statements, the producer, the measure name, the article, in this order; its
// activation after the last record.
TEST_F(DrugListTest, ANewDrugIsRequestedWithItsProducerAndMeasureName)
{
    StoreDrug(10, QStringLiteral("A10"));
    QStringList fresh = Record(QStringLiteral("N'1"));
    fresh[3] = QStringLiteral("Д").repeated(80); // 80 + " КАПСУЛИ 500 MG " = 96: cut to 92 and a blank
    fresh[4] = QStringLiteral("Байер");
    fresh[6] = QStringLiteral("форте");
    fresh[8] = QStringLiteral("КАПСУЛИ");
    fresh[7] = QStringLiteral("30");
    Apply({Record(QStringLiteral("A10")), fresh, Record(QStringLiteral("A10"))});
    EXPECT_TRUE(engine->Messages.isEmpty()) << engine->Messages.join(QLatin1Char('\n')).toStdString();
    const QStringList kinds = RequestKinds();
    ASSERT_EQ(kinds.size(), 5);
    EXPECT_EQ(kinds.mid(0, 4), (QStringList{QStringLiteral("6/2/акт.НЗОК - сис.операции"),
                                            QStringLiteral("4/1/акт.НЗОК - нов производител"),
                                            QStringLiteral("5/1/акт. НЗОК - нова мярка"),
                                            QStringLiteral("1/1/акт. НЗОК - нова стока")}));
    const int article = db->GetValue(QStringLiteral("SELECT ID FROM ARTICLE_NZOK WHERE NZOK_CODE = 'N''1'")).toInt();
    const int capsules = db->GetValue(QStringLiteral("SELECT ID FROM MEASURE_NAME WHERE NAME = 'КАПСУЛИ'")).toInt();
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT CONCAT(P.NAME, '|', A.CYR_NAME) FROM ARTICLE A JOIN PRODUCER P ON "
                                          "P.ID = A.PRODUCER_ID WHERE A.ID = %1")
                               .arg(article))
                  .toString(),
              QStringLiteral("Байер|") + QStringLiteral("Д").repeated(80) + QStringLiteral(" КАПСУЛИ 500 ФОРТЕ"));
    EXPECT_EQ(FirstColumnTexts(*db, QStringLiteral("SELECT CONCAT(MEASURE_NAME_ID, '/', FACTOR) FROM MEASURE WHERE "
                                                   "ARTICLE_ID = %1 ORDER BY FACTOR")
                                        .arg(article)),
              (QStringList{QStringLiteral("1/1"), QStringLiteral("%1/30").arg(capsules)}));
    EXPECT_EQ(Statements(),
              (QStringList{Reactivation(QStringLiteral("A10")), Reactivation(QStringLiteral("A10")),
                           QStringLiteral("update article_nzok set is_active = (case when (   select factor from measure "
                                          "where (article_id = %1) and (is_atomic = 'T')) = 30 then 'T' else 'F' end), "
                                          "quantity_per_pack = 30 where nzok_code = 'N''1';")
                               .arg(article)}));
}

// A refused request of one drug is recorded; the drugs after it go on.
TEST_F(DrugListTest, ARefusedRequestIsRecordedAndTheListGoesOn)
{
    StoreDrug(10, QStringLiteral("A10"));
    db->ExecSQL(QStringLiteral("CREATE TRIGGER kc_fail_producer BEFORE INSERT ON PRODUCER FOR EACH ROW "
                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'producer refused'"));
    QStringList fresh = Record(QStringLiteral("N1"));
    fresh[4] = QStringLiteral("Байер");
    Apply({fresh, Record(QStringLiteral("A10"))});
    ASSERT_EQ(engine->Messages.size(), 1);
    EXPECT_TRUE(engine->Messages.first().startsWith(
        QStringLiteral("Грешка при създаване на заявка за нов производител Байер при позиция N1\r\n")))
        << engine->Messages.first().toStdString();
    EXPECT_TRUE(engine->Messages.first().contains(QStringLiteral("producer refused")));
    EXPECT_EQ(Statements(), QStringList{Reactivation(QStringLiteral("A10"))});
    EXPECT_EQ(Count(QStringLiteral("ARTICLE")), 1);
}

// A stored drug the snapshot misses (no atomic measure) and a code listed
// twice never become a second article; each leaves a line naming the code.
TEST_F(DrugListTest, AStoredOrRepeatedCodeIsNoNewArticle)
{
    StoreDrug(10, QStringLiteral("A10"));
    db->ExecSQL(QStringLiteral("DELETE FROM MEASURE WHERE ARTICLE_ID = 10 AND IS_ATOMIC = 'T'"));
    Apply({Record(QStringLiteral("a10")), Record(QStringLiteral("N1")), Record(QStringLiteral("n1 "))});
    ASSERT_EQ(engine->Messages.size(), 2);
    EXPECT_TRUE(engine->Messages.at(0).startsWith(QStringLiteral("Лекарството с НЗОК код a10 не е добавено")));
    EXPECT_TRUE(engine->Messages.at(1).startsWith(QStringLiteral("Лекарството с НЗОК код n1  се среща повече от веднъж")));
    EXPECT_EQ(Count(QStringLiteral("ARTICLE")), 2);
    EXPECT_EQ(RequestsOf(1).size(), 1);
}

// A malformed list stops before anything is queued or changed; an empty one is refused.
TEST_F(DrugListTest, AMalformedListDoesNothing)
{
    StoreDrug(10, QStringLiteral("A10"));
    db->ExecSQL(QStringLiteral("UPDATE ARTICLE_NZOK SET QUANTITY_PER_PACK = 7 WHERE ID = 10"));
    QStringList negative = Record(QStringLiteral("N2"));
    negative[14] = QStringLiteral("-1");
    QStringList noQuantity = Record(QStringLiteral("N3"));
    noQuantity[7] = QStringLiteral("0");
    QStringList notANumber = Record(QStringLiteral("N4"));
    notANumber[7] = QStringLiteral("2x");
    QStringList commaAmount = Record(QStringLiteral("N6"));
    commaAmount[14] = QStringLiteral("12,50");
    QStringList short16 = Record(QStringLiteral("N5"));
    short16.removeLast();
    const struct
    {
        QStringList record;
        QString error;
    } cases[] = {
        {negative, QStringLiteral("Невалидна сума за реинбурсация във входният файл за лекарство: N2!\r\n"
                                  "На ред 3 от актуализационния файл.")},
        {noQuantity, QStringLiteral("Невалидно количество в опаковка във входният файл за лекарство: N3!\r\n"
                                    "На ред 3 от актуализационния файл.")},
        {notANumber, QStringLiteral("Невалидно количество в опаковка във входният файл за лекарство: N4!\r\n"
                                    "На ред 3 от актуализационния файл.")},
        {commaAmount, QStringLiteral("Невалидна сума за реинбурсация във входният файл за лекарство: N6!\r\n"
                                     "На ред 3 от актуализационния файл.")},
        {short16, QStringLiteral("Невалиден файлов формат!\r\nНа ред 3 от актуализационният файл, броят на стойностите е "
                                 "различен от 17.")},
    };
    for (const auto &c : cases) {
        const QList<QStringList> records{Record(QStringLiteral("A10")), Record(QStringLiteral("N1")), c.record};
        EXPECT_EQ(ErrorOf([&] { Apply(records); }), c.error);
    }
    EXPECT_EQ(ErrorOf([&] { Apply({}); }), kNoRecordsError);
    EXPECT_TRUE(Requests().isEmpty());
    EXPECT_TRUE(engine->PharmacySQL().isEmpty());
    EXPECT_EQ(Count(QStringLiteral("ARTICLE")), 1);
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT QUANTITY_PER_PACK FROM ARTICLE_NZOK")).toInt(), 7);
}

// A drug list with fewer than half as many records as there are active drugs
// is held: refused (the operator's default No) before any drug is touched,
// applied once confirmed; a first list into an empty table is not held.
TEST_F(DrugListTest, ACutListIsHeldBeforeAnyDrugIsTouched)
{
    engine->Kind = ukDrugs;
    ui.boxes.clear();
    Apply({Record(QStringLiteral("N1"))});
    EXPECT_TRUE(ui.boxes.isEmpty());
    db->ExecSQL(QStringLiteral("DELETE FROM ACTION_REQUEST"));
    db->ExecSQL(QStringLiteral("DELETE FROM MEASURE"));
    db->ExecSQL(QStringLiteral("DELETE FROM ARTICLE_NZOK"));
    db->ExecSQL(QStringLiteral("DELETE FROM ARTICLE"));
    for (int id = 10; id < 13; ++id)
        StoreDrug(id, QStringLiteral("A%1").arg(id));
    db->ExecSQL(QStringLiteral("UPDATE ARTICLE_NZOK SET QUANTITY_PER_PACK = 7 WHERE ID = 10"));
    const TListSize cut{QStringLiteral("ARTICLE_NZOK"), 1, 3};
    ui.answer = TMsgDlgBtn::mbNo;
    EXPECT_EQ(ErrorOf([&] { Apply({Record(QStringLiteral("A10"))}); }), CutListRefusal(cut));
    EXPECT_EQ(ui.BoxTexts(), QStringList{CutListQuestion(cut)});
    EXPECT_TRUE(Requests().isEmpty());
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT QUANTITY_PER_PACK FROM ARTICLE_NZOK WHERE ID = 10")).toInt(), 7);
    ui.answer = TMsgDlgBtn::mbYes;
    EXPECT_EQ(ErrorOf([&] { Apply({Record(QStringLiteral("A10"))}); }), QString());
    EXPECT_EQ(Statements(true).mid(0, 2).last(), kDeactivation);
}
