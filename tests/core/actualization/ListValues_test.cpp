#include "ListProcedureFixture.h"

#include "actualization/ActualizationKinds.h"
#include "actualization/CutList.h"

namespace {

QString Refusal(int line, int field, const QString &reason)
{
    return QStringLiteral("Невалидна стойност на ред %1 от актуализационния файл: поле %2 съдържа %3.\r\nФайлът не е "
                          "приложен.")
        .arg(line)
        .arg(field)
        .arg(reason);
}

QString TooLong(int line, int field, int size, const char *column, int width)
{
    return QStringLiteral("Невалидна стойност на ред %1 от актуализационния файл: поле %2 има %3 знака, а колоната %4 "
                          "побира най-много %5.\r\nФайлът не е приложен.")
        .arg(line)
        .arg(field)
        .arg(size)
        .arg(QLatin1String(column))
        .arg(width);
}

const QString kLimit = QStringLiteral("знака за край на израз „/*stmt_lim*/“");
const QString kBackslash = QStringLiteral("обратна наклонена черта „\\“");
const QString kNul = QStringLiteral("нулев знак (NUL)");

} // namespace

// A value that would split or end a central statement (the statement limit),
// escape on a MariaDB in its default mode (a backslash) or cut the text (a
// NUL), and a value longer than its column, stop the list in the check pass
// with the line: nothing is queued or raised, and the list can be mended.
TEST_F(ListProcedureTest, AValueNoStatementCanCarryStopsTheListWithItsLine)
{
    const QString twentyOne = QStringLiteral("A").repeated(21);
    struct Case
    {
        TNZOKUpdateKind kind;
        const char *name;
        QString list;
        QString error;
    };
    const Case cases[] = {
        {ukSuppliers, "STICKERS-15-03-2011.DDU",
         QStringLiteral("1|Алфа|AA\r\n2|X/*stmt_lim*/UPDATE PHARMACY SET NAME=USER() #|BB\r\n"), Refusal(2, 2, kLimit)},
        {ukSuppliers, "STICKERS-15-03-2011.DDU", QStringLiteral("1|\\'; UPDATE PHARMACY SET NAME=USER() #|AA\r\n"),
         Refusal(1, 2, kBackslash)},
        {ukSuppliers, "STICKERS-15-03-2011.DDU", QStringLiteral("1|Алфа|AAA\r\n"),
         TooLong(1, 3, 3, "SUPPLIER.STICKER", 2)},
        {ukSuppliers, "STICKERS-15-03-2011.DDU", QStringLiteral("1|") + QStringLiteral("Б").repeated(101) +
                                                     QStringLiteral("|AA\r\n"),
         TooLong(1, 2, 101, "SUPPLIER.NAME", 100)},
        {ukDiseases, "MKBPHARM-15-03-2011.NIU", QStringLiteral("A00|Холера|1\r\nA0/*stmt_lim*/1|Б|0\r\n"),
         Refusal(2, 1, kLimit)},
        {ukDiseases, "MKBPHARM-15-03-2011.NIU", QStringLiteral("A00|Хол") + QChar(u'\0') + QStringLiteral("ера|1\r\n"),
         Refusal(1, 2, kNul)},
        {ukDiseases, "MKBPHARM-15-03-2011.NIU", QStringLiteral("A00|") + QStringLiteral("Ж").repeated(256) +
                                                    QStringLiteral("|1\r\n"),
         TooLong(1, 2, 256, "DISEASE.NAME", 255)},
        {ukDrugDisease, "DRUG-MKB-15-03-2011.IDL", QStringLiteral("X1|A00\r\nX2|A\\01\r\n"), Refusal(2, 2, kBackslash)},
        {ukDrugDisease, "DRUG-MKB-15-03-2011.IDL", twentyOne + QStringLiteral("|A00\r\n"),
         TooLong(1, 1, 21, "DRUG_DISEASE.NZOK_CODE", 20)},
        {ukDrugPrescriptionType, "DRUG-PRESC-15-03-2011.DPU", QStringLiteral("X1|1\r\nX2/*stmt_lim*/|2\r\n"),
         Refusal(2, 1, kLimit)},
        {ukDrugPatientAge, "DRUG-AGE-15-03-2011.DAU", twentyOne + QStringLiteral("|0|12\r\n"),
         TooLong(1, 1, 21, "ARTICLE_NZOK.NZOK_CODE", 20)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Apply(c.kind, QLatin1String(c.name), c.list), c.error) << c.name;
        EXPECT_TRUE(engine->PharmacySQL().isEmpty()) << c.name;
    }
    EXPECT_EQ(ApplyOld(ukOldDrugDisease, QStringLiteral("15.03.2011\tНЗОК\r\nA1\tJ45/*stmt_lim*/\r\n")),
              Refusal(2, 2, kLimit));
    EXPECT_TRUE(Requests().isEmpty());
}

// Values at their columns' widths, with apostrophes and double quotes, pass unchanged.
TEST_F(ListProcedureTest, ValuesAtTheirWidthsPass)
{
    const QString code = QStringLiteral("A").repeated(20);
    ASSERT_EQ(Apply(ukDrugDisease, QStringLiteral("DRUG-MKB-15-03-2011.IDL"),
                    code + QStringLiteral("|") + QStringLiteral("b").repeated(20) + QStringLiteral("**\r\nO'K|\"A|1\"\r\n")),
              QString());
    EXPECT_TRUE(PharmacyScripts().first().contains(
        QStringLiteral("VALUES(GEN_ID(DRUG_DISEASE_ID, 1), '%1', '%2');").arg(QStringLiteral("B").repeated(20), code)));
}

// A cut list (fewer than half as many records as the table has active rows)
// is held: the operator is asked, with both counts, and No (the default)
// refuses the file with nothing raised; Yes applies it. Half or more, and a
// first list into an empty table, are applied without a question.
TEST_F(ListProcedureTest, ACutListIsHeldUntilTheOperatorConfirmsIt)
{
    struct Case
    {
        TNZOKUpdateKind kind;
        const char *name;
        const char *central;
        const char *record; // %1: the record's number
        int activeRows;
    };
    const Case cases[] = {
        {ukDrugDisease, "DRUG-MKB-15-03-2011.IDL",
         "INSERT INTO DRUG_DISEASE (ID, MKB, NZOK_CODE) SELECT seq, 'A00', CONCAT('X', seq) FROM seq_1_to_10", "X%1|A00",
         10},
        {ukDiseases, "MKBPHARM-15-03-2011.NIU",
         "INSERT INTO DISEASE (ID, MKB, NAME, IS_ACTIVE) SELECT seq, CONCAT('M', seq), 'Б', IF(seq <= 10, 'T', 'F') "
         "FROM seq_1_to_30",
         "M%1|Б|0", 10},
        {ukSuppliers, "STICKERS-15-03-2011.DDU",
         "INSERT INTO SUPPLIER (ID, STICKER, NAME, IS_NZOK_SUPPLIER) SELECT seq, CONCAT('S', seq - 1), 'Д', 'T' FROM "
         "seq_1_to_10",
         "%1|Д|S%1", 10},
    };
    const QStringList tables{QStringLiteral("DRUG_DISEASE"), QStringLiteral("DISEASE"), QStringLiteral("SUPPLIER")};
    for (const Case &c : cases) {
        for (const QString &table : tables)
            db->ExecSQL(QStringLiteral("DELETE FROM ") + table);
        auto list = [&c](int records) {
            QString text;
            for (int i = 1; i <= records; ++i)
                text += QString::fromUtf8(c.record).arg(i - (c.kind == ukSuppliers ? 1 : 0)) + QStringLiteral("\r\n");
            return text;
        };
        // Into an empty table nothing is held.
        db->ExecSQL(QStringLiteral("DELETE FROM ACTION_REQUEST"));
        db->SetEnvVar(KindActualization(c.kind).lastUpdateVariable, QStringLiteral("01.03.2011"));
        ui.boxes.clear();
        EXPECT_EQ(Apply(c.kind, QLatin1String(c.name), list(1)), QString()) << c.name;
        EXPECT_TRUE(ui.boxes.isEmpty()) << c.name;
        for (const QString &table : tables)
            db->ExecSQL(QStringLiteral("DELETE FROM ") + table);
        db->ExecSQL(QString::fromUtf8(c.central));
        const TListSize cut{ResetTableSize(*db, c.kind)->table, 4, c.activeRows};
        ASSERT_TRUE(cut.IsCut());
        // No: refused, nothing raised; the question names both counts.
        for (const TMsgDlgBtn answer : {TMsgDlgBtn::mbNo, TMsgDlgBtn::mbYes}) {
            db->ExecSQL(QStringLiteral("DELETE FROM ACTION_REQUEST"));
            db->SetEnvVar(KindActualization(c.kind).lastUpdateVariable, QStringLiteral("01.03.2011"));
            ui.boxes.clear();
            ui.answer = answer;
            const QString error = Apply(c.kind, QLatin1String(c.name), list(4));
            ASSERT_EQ(ui.boxes.size(), 1) << c.name;
            EXPECT_EQ(ui.boxes.first().text, CutListQuestion(cut));
            EXPECT_EQ(ui.boxes.first().buttons, TMsgDlgButtons(TMsgDlgBtn::mbYes) | TMsgDlgBtn::mbNo);
            EXPECT_TRUE(ui.boxes.first().text.contains(QStringLiteral("4 записа")));
            EXPECT_TRUE(ui.boxes.first().text.contains(QStringLiteral("%1 активни реда").arg(c.activeRows)));
            if (answer == TMsgDlgBtn::mbNo) {
                EXPECT_EQ(error, CutListRefusal(cut)) << c.name;
                EXPECT_TRUE(Requests().isEmpty()) << c.name;
            } else {
                EXPECT_EQ(error, QString()) << c.name;
                EXPECT_FALSE(Requests().isEmpty()) << c.name;
            }
        }
        // Half of the active rows is no cut list.
        db->ExecSQL(QStringLiteral("DELETE FROM ACTION_REQUEST"));
        db->SetEnvVar(KindActualization(c.kind).lastUpdateVariable, QStringLiteral("01.03.2011"));
        ui.boxes.clear();
        ui.answer = TMsgDlgBtn::mbNo;
        EXPECT_EQ(Apply(c.kind, QLatin1String(c.name), list(c.activeRows / 2)), QString()) << c.name;
        EXPECT_TRUE(ui.boxes.isEmpty()) << c.name;
    }
}
