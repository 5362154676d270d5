// The demo chain on a central test database with two pharmacies.
#include "CentralStatements.h"
#include "DemoChain.h"
#include "DemoCentralFixture.h"
#include "business/MeasureName.h"
#include "business/Producer.h"
#include "business/SQLDataPack.h"
#include "foundation/Cp1251.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

class DemoChainTest : public DemoCentralTest
{
protected:
    void SetUp() override
    {
        DemoCentralTest::SetUp();
        if (IsSkipped())
            return;
        options = database->MakeOptions(QStringLiteral("SQLCmdFilesFolder=%1/\r\n").arg(Folder()));
        chain = std::make_unique<TDemoChain>(*db, *options, Folder() + QStringLiteral("/pharmacies"),
                                             [this](const QString &line) { said << line; });
    }

    int Raise(const QStringList &firebird, const QStringList &central, int destination = 0)
    {
        return RaiseSystemOperation(*db, *options, firebird, central, QStringLiteral("проба"), destination);
    }
    QString Central(const QString &select) { return db->GetValue(select).toString(); }
    QString InPharmacy(int pharmacy, const QString &select)
    {
        const QList<QStringList> rows = chain->Pharmacies().Database(pharmacy).ReadRows(select, 1);
        return rows.isEmpty() ? QString() : rows.first().first();
    }
    void RunInPharmacy(int pharmacy, const QString &script)
    {
        ASSERT_TRUE(chain->Pharmacies().Database(pharmacy).RunScript(Cp1251::encode(script)).Succeeded());
    }
    // "processed flag|delivered status rows|pending status rows" of `request`.
    QString Marks(int request)
    {
        return Central(QStringLiteral("SELECT CONCAT(IS_PROCESSED, '|', (SELECT COUNT(*) FROM ACTION_REQUEST_STATUS S "
                                      "WHERE S.ACTION_REQUEST_ID = R.ID AND S.REQUEST_STATUS = 1), '|', (SELECT COUNT(*) "
                                      "FROM ACTION_REQUEST_STATUS S WHERE S.ACTION_REQUEST_ID = R.ID AND "
                                      "S.REQUEST_STATUS = 0)) FROM ACTION_REQUEST R WHERE ID = %1")
                           .arg(request));
    }

    std::unique_ptr<TOptions> options;
    std::unique_ptr<TDemoChain> chain;
    QStringList said;
};

const QString kNewDisease = QStringLiteral(
    "INSERT INTO DISEASE (ID, MKB, NAME, IS_ACTIVE, IS_CHRONIC) VALUES (GEN_ID(DISEASE_ID, 1), 'K21', 'Рефлукс', 'T', 'F');");
const QString kDiseaseK21 = QStringLiteral("SELECT CONCAT(ID, '|', NAME) FROM DISEASE WHERE MKB = 'K21'");
const QString kPharmacyK21 = QStringLiteral("SELECT ID || '|' || NAME FROM DISEASE WHERE MKB = 'K21'");

} // namespace

// A system operation runs in both pharmacies (seeded with the central rows, so
// their generators go on after the central IDs) and on the central database,
// whose copy of GEN_ID takes the table's next ID; a procedure the central
// database lacks is told and skipped; then the request is marked.
TEST_F(DemoChainTest, ASystemOperationReachesThePharmaciesAndTheCentralDatabase)
{
    const int request = Raise({kNewDisease, QStringLiteral("EXECUTE PROCEDURE SP_NOTIFY_ALL_OF('LAST_UPD_DISEA');")},
                              {kNewDisease + kStatementLimit,
                               QStringLiteral("EXECUTE PROCEDURE SP_NOTIFY_ALL_OF('LAST_UPD_DISEA');") + kStatementLimit});
    const TChainPass pass = chain->ProcessPending();
    EXPECT_EQ(pass.failure, QString());
    EXPECT_EQ(pass.processed, 1);
    EXPECT_EQ(Central(kDiseaseK21), QStringLiteral("17|Рефлукс"));
    for (const int pharmacy : {1, 2}) {
        EXPECT_EQ(InPharmacy(pharmacy, kPharmacyK21), QStringLiteral("17|Рефлукс"));
        EXPECT_EQ(InPharmacy(pharmacy, QStringLiteral("SELECT COUNT(*) FROM DRUG_DISEASE")), QStringLiteral("14"));
    }
    EXPECT_EQ(Marks(request), QStringLiteral("T|2|0"));
    EXPECT_FALSE(Central(QStringLiteral("SELECT PROCESS_DATE FROM ACTION_REQUEST WHERE ID = %1").arg(request)).isEmpty());
    EXPECT_EQ(said.filter(QStringLiteral("SP_NOTIFY_ALL_OF")).size(), 1) << said.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(chain->ProcessPending().processed, 0);
}

// A failing statement, in the second pharmacy or on the central database,
// stops the pass at its request with the statement and the database's
// message; nothing of that request stays (the first pharmacy is put back) and
// the later request waits. Once the cause is gone both go through.
TEST_F(DemoChainTest, AFailingStatementLeavesNothingOfItsRequest)
{
    struct Case
    {
        const char *name;
        QString central;
        QString fault;      // statement that makes the request fail
        QString cure;       // what removes the cause (empty: run in pharmacy 2)
        QString inFailure;  // the failure names it
    };
    const Case cases[] = {
        {"pharmacy", kNewDisease + kStatementLimit,
         QStringLiteral("INSERT INTO DISEASE (ID, MKB, NAME) VALUES (500, 'K21', 'заето');"),
         QStringLiteral("DELETE FROM DISEASE WHERE ID = 500;"), QStringLiteral("Аптека 2")},
        {"central", QStringLiteral("UPDATE NO_SUCH_TABLE SET X = 1;") + kStatementLimit, {}, {},
         QStringLiteral("NO_SUCH_TABLE")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db->ExecSQL(QStringLiteral("DELETE FROM DISEASE WHERE MKB = 'K21'"));
        for (const int pharmacy : {1, 2})
            RunInPharmacy(pharmacy, QStringLiteral("DELETE FROM DISEASE WHERE MKB = 'K21';"));
        if (!c.fault.isEmpty())
            RunInPharmacy(2, c.fault);
        const int failing = Raise({kNewDisease}, {c.central});
        const int later = Raise({QStringLiteral("UPDATE DISEASE SET NAME = 'после' WHERE MKB = 'E10';")},
                                {QStringLiteral("UPDATE DISEASE SET NAME = 'после' WHERE MKB = 'E10';")});
        const TChainPass pass = chain->ProcessPending();
        EXPECT_EQ(pass.processed, 0);
        EXPECT_EQ(pass.failedRequest, failing);
        EXPECT_TRUE(pass.failure.contains(c.inFailure)) << pass.failure.toStdString();
        EXPECT_EQ(InPharmacy(1, kPharmacyK21), QString());
        EXPECT_EQ(Central(kDiseaseK21), QString());
        EXPECT_EQ(Marks(failing), QStringLiteral("F|0|2"));
        EXPECT_EQ(Marks(later), QStringLiteral("F|0|2"));
        EXPECT_FALSE(QDir(chain->Pharmacies().Folder() + QStringLiteral("/.undo")).exists());

        if (c.cure.isEmpty())
            db->ExecSQL(QStringLiteral("UPDATE ACTION_REQUEST SET IS_PROCESSED = 'T' WHERE ID = %1").arg(failing));
        else
            RunInPharmacy(2, c.cure);
        const TChainPass cured = chain->ProcessPending();
        EXPECT_EQ(cured.failure, QString());
        EXPECT_EQ(Marks(later), QStringLiteral("T|2|0"));
        EXPECT_EQ(InPharmacy(2, QStringLiteral("SELECT NAME FROM DISEASE WHERE MKB = 'E10'")), QStringLiteral("после"));
    }
}

// A request for one pharmacy runs only there; every status row is marked.
TEST_F(DemoChainTest, ARequestForOnePharmacyRunsOnlyThere)
{
    const int request = Raise({kNewDisease}, {}, 2);
    EXPECT_EQ(chain->ProcessPending().failure, QString());
    EXPECT_EQ(InPharmacy(1, kPharmacyK21), QString());
    EXPECT_EQ(InPharmacy(2, kPharmacyK21), QStringLiteral("17|Рефлукс"));
    EXPECT_EQ(Central(kDiseaseK21), QString());
    EXPECT_EQ(Marks(request), QStringLiteral("T|2|0"));
}

// New objects reach the pharmacies with their central IDs.
TEST_F(DemoChainTest, NewObjectsReachThePharmaciesWithTheirIds)
{
    TProducer producer(*db, *options);
    producer.SetProdName(QStringLiteral("Нов Производител ООД"));
    producer.SetIsActive(true);
    TMeasureName measure(*db, *options);
    measure.ANAME = QStringLiteral("ДРАЖЕ");
    measure.SHORT_NAME = QStringLiteral("ДР.");
    for (TNomenclatureObject *object : {static_cast<TNomenclatureObject *>(&producer), static_cast<TNomenclatureObject *>(&measure)}) {
        QString error;
        ASSERT_TRUE(TNomenclatureObject::CreateActionRequest(*object, QStringLiteral("нов"), 0, error)) << error.toStdString();
    }
    const TChainPass pass = chain->ProcessPending();
    EXPECT_EQ(pass.failure, QString());
    EXPECT_EQ(pass.processed, 2);
    for (const int pharmacy : {1, 2}) {
        EXPECT_EQ(InPharmacy(pharmacy, QStringLiteral("SELECT NAME || '|' || IS_ACTIVE FROM PRODUCER WHERE ID = %1").arg(producer.GetID())),
                  QStringLiteral("Нов Производител ООД|T"));
        EXPECT_EQ(InPharmacy(pharmacy, QStringLiteral("SELECT NAME FROM MEASURE_NAME WHERE ID = %1").arg(measure.GetID())),
                  QStringLiteral("ДРАЖЕ"));
    }
}

// Copies left by a request that was interrupted before it was marked are put
// back before anything else runs.
TEST_F(DemoChainTest, AnInterruptedRequestIsPutBack)
{
    const int request = Raise({kNewDisease}, {kNewDisease + kStatementLimit});
    chain->Pharmacies().Keep(request, {1, 2});
    RunInPharmacy(1, kNewDisease);
    EXPECT_EQ(InPharmacy(1, kPharmacyK21), QStringLiteral("17|Рефлукс"));

    TDemoChain restarted(*db, *options, chain->Pharmacies().Folder(), [](const QString &) {});
    const TChainPass pass = restarted.ProcessPending();
    EXPECT_EQ(pass.failure, QString());
    EXPECT_EQ(pass.processed, 1);
    EXPECT_EQ(InPharmacy(1, QStringLiteral("SELECT COUNT(*) FROM DISEASE WHERE MKB = 'K21'")), QStringLiteral("1"));
}

// The central form of a statement: GEN_ID in an INSERT takes the table's next
// IDs, a GEN_ID inside a text stays text, other statements stay as they are.
TEST_F(DemoChainTest, CentralStatementsTranslateOnlyTheFirebirdForms)
{
    const struct
    {
        QString statement;
        QString central;
    } cases[] = {
        {QStringLiteral("INSERT INTO DRUG_DISEASE (ID, MKB, NZOK_CODE) VALUES(GEN_ID(DRUG_DISEASE_ID, 1), 'E11', 'X1');"),
         QStringLiteral("INSERT INTO DRUG_DISEASE (ID, MKB, NZOK_CODE) VALUES(15, 'E11', 'X1');")},
        {QStringLiteral("insert into DISEASE (ID, MKB, NAME) values (gen_id(DISEASE_ID, 1), 'A1', 'GEN_ID(X, 1)'), "
                        "(GEN_ID(DISEASE_ID, 1), 'A2', 'it''s GEN_ID(Y, 2)')"),
         QStringLiteral("insert into DISEASE (ID, MKB, NAME) values (17, 'A1', 'GEN_ID(X, 1)'), (18, 'A2', 'it''s GEN_ID(Y, 2)')")},
        {QStringLiteral("UPDATE DISEASE SET NAME = 'GEN_ID(DISEASE_ID, 1)' WHERE ID = 1;"),
         QStringLiteral("UPDATE DISEASE SET NAME = 'GEN_ID(DISEASE_ID, 1)' WHERE ID = 1;")},
    };
    for (const auto &c : cases) {
        QString skipped;
        EXPECT_EQ(TranslateForCentral(*db, c.statement, skipped), c.central);
        EXPECT_EQ(skipped, QString());
    }
    db->ExecSQL(QStringLiteral("CREATE PROCEDURE SP_NOTIFY_ALL_OF(IN NAME VARCHAR(31)) BEGIN END"));
    QString skipped;
    EXPECT_EQ(TranslateForCentral(*db, QStringLiteral("EXECUTE PROCEDURE SP_NOTIFY_ALL_OF('LAST_UPD_DRUGS');"), skipped),
              QStringLiteral("CALL SP_NOTIFY_ALL_OF('LAST_UPD_DRUGS')"));
    EXPECT_EQ(CentralStatements({QStringLiteral("A;/*stmt_lim*/"), QStringLiteral("/*stmt_lim*/"), QStringLiteral("B")}),
              (QStringList{QStringLiteral("A;"), QStringLiteral("\r\nB")}));
}
