// A list file is written whole or not at all: a database error that ends it
// keeps nothing of it, a refused record takes back all of its own rows.
#include "DrugListFixture.h"

#include "db/ConnectionUnits.h"
#include "foundation/Errors.h"

namespace {

const QStringList kTables = {
    QStringLiteral("ARTICLE"),          QStringLiteral("ARTICLE_NZOK"),          QStringLiteral("MEASURE"),
    QStringLiteral("PRODUCER"),         QStringLiteral("MEASURE_NAME"),          QStringLiteral("ACTION_REQUEST"),
    QStringLiteral("ACTION_REQUEST_STATUS"), QStringLiteral("NOM_UPDATE_ARTICLE"), QStringLiteral("NOM_UPDATE_ARTICLE_NZOK"),
    QStringLiteral("NOM_UPDATE_MEASURE"), QStringLiteral("NOM_UPDATE_PRODUCER"), QStringLiteral("NOM_UPDATE_MEASURE_NAME"),
    QStringLiteral("NHIF_PERIOD_CENTRAL"),
};

class WholeListFileTest : public DrugListTest
{
protected:
    // Five new drugs, the first with a new producer and a new measure name, and a stored one.
    QString ApplyList()
    {
        QString text;
        for (int i = 1; i <= 5; ++i) {
            QStringList record = Record(QStringLiteral("N%1").arg(i));
            if (i == 1) {
                record[4] = QStringLiteral("Байер");
                record[8] = QStringLiteral("КАПСУЛИ");
            }
            text += record.join(QLatin1Char('|')) + QStringLiteral("\r\n");
        }
        text += Record(QStringLiteral("A10")).join(QLatin1Char('|')) + QStringLiteral("\r\n");
        try {
            engine->ApplyFile(ukDrugs, Put(QStringLiteral("DRUGS-15-03-2011.NDU"), Cp1251::encode(text)));
        } catch (const EKCentralError &e) {
            return e.message();
        }
        return {};
    }
    QStringList Counts()
    {
        QStringList counts;
        for (const QString &table : kTables)
            counts << table + QLatin1Char('=') + QString::number(Count(table));
        return counts;
    }
    void Refuse(const QString &table, const QString &condition)
    {
        db->ExecSQL(QStringLiteral("CREATE TRIGGER kc_refuse BEFORE INSERT ON %1 FOR EACH ROW IF %2 THEN "
                                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused here'; END IF")
                        .arg(table, condition));
    }
    // Every live object of the list has its request.
    void ExpectEveryNewObjectRequested()
    {
        EXPECT_EQ(Count(QStringLiteral("ARTICLE")) - 1, RequestsOf(1).size());
        EXPECT_EQ(Count(QStringLiteral("PRODUCER")) - 2, RequestsOf(4).size());
        EXPECT_EQ(Count(QStringLiteral("MEASURE_NAME")) - 3, RequestsOf(5).size());
        EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST R WHERE NOT EXISTS (SELECT 1 FROM "
                                              "ACTION_REQUEST_STATUS S WHERE S.ACTION_REQUEST_ID = R.ID)"))
                      .toInt(),
                  0);
    }
    QStringList ScriptFiles() { return QDir(scripts).entryList(QDir::Files | QDir::Hidden); }
};

struct CutCase
{
    const char *table;
    const char *condition;
};

// Statements that end the whole file: the system operation of its
// statements and date, and its history period.
const CutCase kFileCuts[] = {
    {"ACTION_REQUEST", "NEW.NOM_ID = 6"},
    {"ACTION_REQUEST_STATUS", "(SELECT NOM_ID FROM ACTION_REQUEST WHERE ID = NEW.ACTION_REQUEST_ID) = 6"},
    {"NHIF_PERIOD_CENTRAL", "1"},
};

// A record refused on the way: it goes to the messages, the list goes on.
const CutCase kRecordCuts[] = {
    {"NOM_UPDATE_ARTICLE", "(SELECT COUNT(*) FROM NOM_UPDATE_ARTICLE) = 1"},
    {"NOM_UPDATE_MEASURE", "(SELECT COUNT(*) FROM NOM_UPDATE_MEASURE) >= 2"},
    {"ACTION_REQUEST_STATUS", "(SELECT NOM_ID FROM ACTION_REQUEST WHERE ID = NEW.ACTION_REQUEST_ID) = 1 AND "
                              "(SELECT COUNT(*) FROM NOM_UPDATE_ARTICLE) = 2"},
    {"NOM_UPDATE_PRODUCER", "1"},
    {"NOM_UPDATE_MEASURE_NAME", "1"},
};

} // namespace

// An error that ends the file keeps nothing of it: no live row, request,
// copy, script, period or date; the same file then applies whole.
TEST_F(WholeListFileTest, AFileEndedByAnErrorKeepsNothingAndAppliesAgain)
{
    StoreDrug(10, QStringLiteral("A10"));
    const QStringList before = Counts();
    for (const CutCase &c : kFileCuts) {
        SCOPED_TRACE(c.table);
        Refuse(QLatin1String(c.table), QLatin1String(c.condition));
        EXPECT_TRUE(ApplyList().contains(QStringLiteral("refused here")));
        EXPECT_EQ(Counts(), before);
        EXPECT_TRUE(ScriptFiles().isEmpty()) << ScriptFiles().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(db->GetEnvVar(QStringLiteral("NZOKLastUpdateDrugs"), {}), QStringLiteral("01.06.2009"));
        EXPECT_FALSE(db->InTransaction());
        EXPECT_EQ(UnitDepth(*db), 0);
        db->ExecSQL(QStringLiteral("DROP TRIGGER kc_refuse"));
    }
    ASSERT_EQ(ApplyList(), QString());
    // The statements before the first new object, the objects, the statements after them, the snapshot and date.
    EXPECT_EQ(RequestKinds(), (QStringList{QStringLiteral("6/2/акт.НЗОК - сис.операции"),
                                           QStringLiteral("4/1/акт.НЗОК - нов производител"),
                                           QStringLiteral("5/1/акт. НЗОК - нова мярка"),
                                           QStringLiteral("1/1/акт. НЗОК - нова стока"),
                                           QStringLiteral("1/1/акт. НЗОК - нова стока"),
                                           QStringLiteral("1/1/акт. НЗОК - нова стока"),
                                           QStringLiteral("1/1/акт. НЗОК - нова стока"),
                                           QStringLiteral("1/1/акт. НЗОК - нова стока"),
                                           QStringLiteral("6/2/акт.НЗОК - сис.операции"),
                                           QStringLiteral("6/2/акт.НЗОК - сис.операции")}));
    EXPECT_EQ(Count(QStringLiteral("NHIF_PERIOD_CENTRAL")), 1);
    ExpectEveryNewObjectRequested();
}

// A refused request takes back its object's live rows with it: no article,
// producer or measure name stays without its request, and the rest of the
// list is applied.
TEST_F(WholeListFileTest, ARefusedRecordTakesBackItsOwnRowsOnly)
{
    StoreDrug(10, QStringLiteral("A10"));
    for (const CutCase &c : kRecordCuts) {
        SCOPED_TRACE(c.table);
        Refuse(QLatin1String(c.table), QLatin1String(c.condition));
        db->ExecSQL(QStringLiteral("DELETE FROM KZQ_ENV_VARS WHERE VAR_NAME = 'NZOKLastUpdateDrugs'"));
        EXPECT_EQ(ApplyList(), QString());
        EXPECT_FALSE(engine->Messages.isEmpty());
        for (const QString &message : std::as_const(engine->Messages))
            EXPECT_TRUE(message.contains(QStringLiteral("refused here"))) << message.toStdString();
        ExpectEveryNewObjectRequested();
        EXPECT_EQ(Count(QStringLiteral("NHIF_PERIOD_CENTRAL")), 1);
        db->ExecSQL(QStringLiteral("DROP TRIGGER kc_refuse"));
        // The next case starts from the stored drug alone.
        db->ExecSQL(QStringLiteral("DELETE FROM MEASURE WHERE ARTICLE_ID <> 10"));
        db->ExecSQL(QStringLiteral("DELETE FROM ARTICLE_NZOK WHERE ID <> 10"));
        db->ExecSQL(QStringLiteral("DELETE FROM ARTICLE WHERE ID <> 10"));
        db->ExecSQL(QStringLiteral("DELETE FROM PRODUCER WHERE ID > 2"));
        db->ExecSQL(QStringLiteral("DELETE FROM MEASURE_NAME WHERE ID > 3"));
        for (const QString &table : kTables.mid(5))
            db->ExecSQL(QStringLiteral("DELETE FROM ") + table);
    }
}
