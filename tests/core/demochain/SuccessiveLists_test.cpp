// Three drug lists, two link lists and a disease list, one after another,
// through "kcentral-cli apply" with the demo chain after each: at the end every
// pharmacy database and the central live tables hold what the last lists say,
// and every request is delivered to every pharmacy.
#include "CliProgram.h"
#include "DemoChainProgram.h"
#include "DemoCentralFixture.h"
#include "TestFiles.h"
#include "business/SQLDataPack.h"
#include "foundation/Cp1251.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// One record of a drug list and what an active drug then holds.
struct Drug
{
    // NZOK code of the drug. Record writes it as the third field and Expected as the first, so a
    // drug's expected row and its database row both start with it.
    QString code;
    QString name;
    QString producer;
    QString measure;
    int perPack;
    QString reimbursement; // as the list writes it
    int group;
    // The three flags default to false, so a drug can be written up to its group and name only the
    // flags that are set. For example, metformin's trailing "false, false, true" sets divisible
    // alone, and newMeasure's single "true" sets free.
    bool free = false;
    bool fullyPaid = false;
    bool divisible = false;

    // Builds one drug-list line of 17 "|"-separated fields. Fields the test never checks get fixed
    // values. The drug's own data goes to set places: code third, producer fifth, quantity per
    // pack eighth (with "X n" before it), measure ninth, group thirteenth, then free, the
    // reimbursement text, fully paid and divisible. Flags are written as 1 or 0.
    QString Record() const
    {
        return QStringList{QStringLiteral("A10BA02"), QStringLiteral("Generic"), code, name, producer,
                           QStringLiteral("10 mg"), QStringLiteral("X %1").arg(perPack), QString::number(perPack),
                           measure, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"),
                           QString::number(group), free ? QStringLiteral("1") : QStringLiteral("0"), reimbursement,
                           fullyPaid ? QStringLiteral("1") : QStringLiteral("0"),
                           divisible ? QStringLiteral("1") : QStringLiteral("0")}
            .join(QLatin1Char('|'));
    }
    // Code, quantity per pack, reimbursement in stotinki, the three flags, the NZOK group.
    QString Expected() const
    {
        // The databases hold these flags as 'T' or 'F', so the expected row uses the same letters.
        const auto flag = [](bool value) { return value ? QStringLiteral("T") : QStringLiteral("F"); };
        // The column order follows kActiveDrugs: free, divisible, fully paid, which is not the
        // order Record writes them in. The reimbursement becomes whole stotinki through qRound, so
        // binary rounding of the double cannot lose one. For example, "3.20" gives 320, and
        // metformin's last row is "AF101|30|320|F|T|F|101".
        return QStringList{code, QString::number(perPack),
                           QString::number(qRound(reimbursement.toDouble() * 100)), flag(free), flag(divisible),
                           flag(fullyPaid), QString::number(group)}
            .join(QLatin1Char('|'));
    }
};

// "%1" stands for the reimbursement column. It is filled with a CAST to SIGNED for the central
// database and a CAST to INTEGER for the Firebird pharmacy files, so both sides read the same
// whole stotinki.
const QString kActiveDrugs = QStringLiteral(
    "SELECT NZOK_CODE, QUANTITY_PER_PACK, %1, IS_FREE, IS_DIVISIBLE, IS_FULLY_PAID, NZOK_GROUP FROM ARTICLE_NZOK "
    "WHERE IS_ACTIVE = 'T'");
// Every link is compared, not just those of active drugs, so a link left over from an earlier list
// would show up.
const QString kLinks = QStringLiteral("SELECT NZOK_CODE, MKB FROM DRUG_DISEASE");
// Only active diseases are compared. The list's chronic flag 1 or 0 is expected back as 'T' or
// 'F'.
const QString kDiseases = QStringLiteral("SELECT MKB, NAME, IS_CHRONIC FROM DISEASE WHERE IS_ACTIVE = 'T'");
// What the chain carries with the object requests, compared with the central rows.
const QString kArticles = QStringLiteral("SELECT ID, CYR_NAME, PRODUCER_ID FROM ARTICLE");
// Rows with ARTICLE_ID 0 are left out of the comparison. The test's last check expects none to
// remain in the central database.
const QString kMeasures =
    QStringLiteral("SELECT ID, ARTICLE_ID, MEASURE_NAME_ID, FACTOR, IS_ATOMIC FROM MEASURE WHERE ARTICLE_ID > 0");
const QString kProducers = QStringLiteral("SELECT ID, NAME FROM PRODUCER");
const QString kMeasureNames = QStringLiteral("SELECT ID, NAME FROM MEASURE_NAME");
// The value is expected to be the date in the last drug file's name, "01.04.2011" from
// DRUGS-01-04-2011.NDU.
const QString kDrugDate = QStringLiteral("SELECT VAR_VALUE FROM KZQ_ENV_VARS WHERE VAR_NAME = 'NZOKLastUpdateDrugs'");

// Takes the list by value and returns it sorted. Rows from the central and pharmacy databases, and
// the expected lists, then compare regardless of the order the queries return them in.
QStringList Sorted(QStringList rows)
{
    rows.sort();
    return rows;
}

// Each step writes list files into its own folder, applies them with the console program and then
// runs the chain program once. Both programs read the config file at ini and share the pharmacies
// folder.
class SuccessiveListsTest : public DemoCentralTest
{
protected:
    void SetUp() override
    {
        // The base SetUp must run first. When it skips the test, nothing here may touch the
        // database it did not create.
        DemoCentralTest::SetUp();
        if (IsSkipped())
            return;
        // The returned options are dropped at once. Only the keys passed here matter: they point
        // the update and script folders into this test's own folder.
        database->MakeOptions(QStringLiteral("NZOKUpdatesDir=%1/updates/\r\nSQLCmdFilesFolder=%1/scripts/\r\n")
                                  .arg(Folder()))
            .reset();
        QDir().mkpath(Folder() + QStringLiteral("/scripts"));
        // Both programs get this file through "--config".
        ini = database->AppDir() + QStringLiteral("/kcentral_config.ini");
        // The chain program is pointed here. PharmacyRows expects one database file per pharmacy,
        // named "<number>.fdb".
        pharmacies = Folder() + QStringLiteral("/pharmacies");
    }

    // Applies `files` (name and lines) through the console, then lets the chain process the requests.
    void Step(const QList<QPair<QString, QStringList>> &files)
    {
        // Each step gets a fresh folder (step1, step2, step3), so an apply sees only that step's
        // files.
        const QString folder = Folder() + QStringLiteral("/step%1").arg(++m_step);
        QDir().mkpath(folder);
        // The files are written in Windows-1251 with CRLF line ends, including a final one.
        for (const auto &[name, lines] : files)
            WriteFileBytes(folder + QLatin1Char('/') + name, Cp1251::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        // The lists are short on purpose: "--force" lets a list that resets a longer table through.
        const CliProgram::Result apply = cli.Run({QStringLiteral("--config"), ini, QStringLiteral("--yes"),
                                                  QStringLiteral("apply"), QStringLiteral("--force"), folder},
                                                 Folder());
        // The program's output and error text are attached, so a failure shows what the program
        // said.
        ASSERT_EQ(apply.exitCode, 0) << apply.out.toStdString() << apply.err.toStdString();
        for (const auto &[name, lines] : files)
            ASSERT_TRUE(apply.out.contains(QStringLiteral("Прилагане на файл: ") + name)) << apply.out.toStdString();
        // Applying the lists must have raised requests; otherwise the chain run below would prove
        // nothing.
        ASSERT_GT(Pending(), 0);
        // With "--once" the chain program processes what is pending and exits.
        const DemoChainProgram::Result chained =
            chain.Run({QStringLiteral("--config"), ini, QStringLiteral("--pharmacies"), pharmacies, QStringLiteral("--once")});
        ASSERT_EQ(chained.exitCode, 0) << chained.out.toStdString() << chained.err.toStdString();
        // After the run no request may still be unprocessed, or the next step would build on a
        // partial state.
        ASSERT_EQ(Pending(), 0) << chained.out.toStdString();
    }

    // Counts the central requests whose IS_PROCESSED is still 'F'.
    int Pending() { return db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST WHERE IS_PROCESSED = 'F'")).toInt(); }

    // The rows of `select` in the central database, fields joined with "|" ("<null>" for NULL).
    QStringList CentralRows(const QString &select, int columns)
    {
        // Reads the first `columns` fields of each row. NULL is shown as "<null>", so it stays
        // apart from an empty text.
        QStringList rows;
        QSqlQuery query = db->OpenQuery(select);
        while (query.next()) {
            QStringList fields;
            for (int i = 0; i < columns; ++i)
                fields << (query.isNull(i) ? QStringLiteral("<null>") : query.value(i).toString());
            rows << fields.join(QLatin1Char('|'));
        }
        return Sorted(rows);
    }
    // The same from the database of `pharmacy`.
    QStringList PharmacyRows(int pharmacy, const QString &select, int columns)
    {
        QStringList rows;
        // Opens the file "<pharmacy>.fdb" in the pharmacies folder that the chain program was
        // given.
        const TFirebirdDatabase fdb(pharmacies + QStringLiteral("/%1.fdb").arg(pharmacy));
        // The row is copied so its fields can be rewritten. A null field becomes "<null>", the
        // same form CentralRows uses.
        for (QStringList row : fdb.ReadRows(select, columns)) {
            for (QString &field : row)
                if (field.isNull())
                    field = QStringLiteral("<null>");
            rows << row.join(QLatin1Char('|'));
        }
        return Sorted(rows);
    }

    // cli runs the console program; chain runs the demo chain program. Both are started by Step,
    // and chain also by the exit-code test.
    CliProgram cli;
    DemoChainProgram chain;
    QString ini;
    QString pharmacies;

private:
    // Counts the steps so that each gets its own folder name.
    int m_step = 0;
};

// Keeps the drugs' order, which becomes the line order of the list file.
QStringList Records(const QList<Drug> &drugs)
{
    QStringList lines;
    for (const Drug &drug : drugs)
        lines << drug.Record();
    return lines;
}

} // namespace

TEST_F(SuccessiveListsTest, PharmaciesAndCentralHoldWhatTheLastListsSay)
{
    const QString sopharma = QStringLiteral("Софарма АД");
    const QString tablet = QStringLiteral("ТАБЛЕТКА");
    Drug metformin{QStringLiteral("AF101"), QStringLiteral("Метформин Софарма"), sopharma, tablet, 30,
                   QStringLiteral("3.08"), 101, false, false, true};
    Drug gliclazide{QStringLiteral("AF102"), QStringLiteral("Гликлазид Актавис"), QStringLiteral("Актавис ЕАД"), tablet,
                    60, QStringLiteral("7.20"), 102};
    Drug enalapril{QStringLiteral("CF201"), QStringLiteral("Еналаприл"),
                   QStringLiteral("Чайкафарма Висококачествените лекарства АД"), tablet, 20, QStringLiteral("1.58"), 201};
    Drug bisoprolol{QStringLiteral("CF203"), QStringLiteral("Бисопролол Тева"),
                    QStringLiteral("Тева Фармасютикълс България ЕООД"), tablet, 30, QStringLiteral("3.31"), 203};
    Drug carbamazepine{QStringLiteral("NF401"), QStringLiteral("Карбамазепин"),
                       QStringLiteral("Чайкафарма Висококачествените лекарства АД"), tablet, 50, QStringLiteral("6.76"),
                       401, false, true};
    // New drugs: a new producer; a new measure name; another new producer with a single measure.
    Drug newProducer{QStringLiteral("XN501"), QStringLiteral("Новодрог"), QStringLiteral("Нов Производител ООД"), tablet,
                     28, QStringLiteral("2.50"), 501};
    Drug newMeasure{QStringLiteral("XN502"), QStringLiteral("Драженол"), sopharma, QStringLiteral("ДРАЖЕ"), 10,
                    QStringLiteral("4.10"), 502, true};
    Drug amlodipine{QStringLiteral("CF202"), QStringLiteral("Тенокс"), QStringLiteral("КРКА, д.д., Ново место"), tablet,
                    30, QStringLiteral("4.37"), 202};
    Drug sachet{QStringLiteral("XN503"), QStringLiteral("Сашенол"), QStringLiteral("Трети Производител ЕООД"),
                QStringLiteral("САШЕ"), 1, QStringLiteral("1.10"), 503};

    // Day 1: CF202, CF204 and RF301 dropped, AF102 changed, XN501 new; new links.
    Step({{QStringLiteral("DRUGS-01-03-2011.NDU"),
           Records({metformin, gliclazide, enalapril, bisoprolol, carbamazepine, newProducer})},
          {QStringLiteral("DRUG-MKB-01-03-2011.IDL"),
           {QStringLiteral("AF101|E11"), QStringLiteral("CF201|I10"), QStringLiteral("XN501|I10"),
            QStringLiteral("XN501|I50")}}});
    // Day 2: AF101's amount and CF201's pack change, CF203 dropped, XN502 new; a new disease list.
    metformin.reimbursement = QStringLiteral("3.20");
    // Only the pack size of CF201 changes, so its expected row carries 28 instead of 20.
    enalapril.perPack = 28;
    Step({{QStringLiteral("DRUGS-15-03-2011.NDU"),
           Records({metformin, gliclazide, enalapril, carbamazepine, newProducer, newMeasure})},
          {QStringLiteral("MKBPHARM-15-03-2011.NIU"),
           {QStringLiteral("E11|Неинсулинозависим захарен диабет тип 2|1"), QStringLiteral("I10|Есенциална хипертония|1"),
            QStringLiteral("K21|Гастро-езофагеална рефлуксна болест|0")}}});
    // Day 3: AF102 dropped, CF202 back, XN503 new, NF401 and XN501 changed; the last links.
    carbamazepine.divisible = false;
    // The later reimbursement is expected: 2.75 gives 275 stotinki in XN501's row.
    newProducer.reimbursement = QStringLiteral("2.75");
    // The expected drug rows come from this last list alone. Drugs dropped earlier or in this step
    // must no longer be active anywhere.
    const QList<Drug> last{metformin, enalapril, carbamazepine, newProducer, newMeasure, amlodipine, sachet};
    const QStringList lastLinks{QStringLiteral("AF101|E11"), QStringLiteral("CF201|I10"), QStringLiteral("XN502|K21"),
                                QStringLiteral("XN503|E11"), QStringLiteral("CF202|I10")};
    Step({{QStringLiteral("DRUGS-01-04-2011.NDU"), Records(last)},
          {QStringLiteral("DRUG-MKB-01-04-2011.IDL"), lastLinks}});

    // Both sides are sorted before comparing, so the list order here does not matter.
    QStringList expectedDrugs;
    for (const Drug &drug : last)
        expectedDrugs << drug.Expected();
    QStringList expectedLinks;
    for (const QString &link : lastLinks)
        expectedLinks << link;
    // Disease K21 has chronic flag 0 in the list, hence 'F'.
    const QStringList expectedDiseases{QStringLiteral("E11|Неинсулинозависим захарен диабет тип 2|T"),
                                       QStringLiteral("I10|Есенциална хипертония|T"),
                                       QStringLiteral("K21|Гастро-езофагеална рефлуксна болест|F")};

    EXPECT_EQ(CentralRows(kActiveDrugs.arg(QStringLiteral("CAST(REINBURSEMENT * 100 AS SIGNED)")), 7), Sorted(expectedDrugs));
    EXPECT_EQ(CentralRows(kLinks, 2), Sorted(expectedLinks));
    EXPECT_EQ(CentralRows(kDiseases, 3), Sorted(expectedDiseases));
    EXPECT_EQ(CentralRows(kDrugDate, 1), QStringList{QStringLiteral("01.04.2011")});
    // The new producers and measure names reached the central tables.
    const QStringList producers = CentralRows(kProducers, 2);
    // The filter "|name" matches the NAME field after the ID. Each new producer must be there
    // exactly once, not added again by a later list.
    for (const QString &name : {QStringLiteral("Нов Производител ООД"), QStringLiteral("Трети Производител ЕООД")})
        EXPECT_EQ(producers.filter(QLatin1Char('|') + name).size(), 1) << name.toStdString();
    EXPECT_EQ(CentralRows(kMeasureNames, 2).filter(QStringLiteral("|ДРАЖЕ")).size(), 1);

    for (const int pharmacy : {1, 2}) {
        SCOPED_TRACE(pharmacy);
        EXPECT_EQ(PharmacyRows(pharmacy, kActiveDrugs.arg(QStringLiteral("CAST(REINBURSEMENT * 100 AS INTEGER)")), 7),
                  Sorted(expectedDrugs));
        EXPECT_EQ(PharmacyRows(pharmacy, kLinks, 2), Sorted(expectedLinks));
        EXPECT_EQ(PharmacyRows(pharmacy, kDiseases, 3), Sorted(expectedDiseases));
        EXPECT_EQ(PharmacyRows(pharmacy, kDrugDate, 1), QStringList{QStringLiteral("01.04.2011")});
        // The object tables must equal the central ones row for row, IDs included, so objects
        // reached the pharmacies with their central IDs.
        EXPECT_EQ(PharmacyRows(pharmacy, kArticles, 3), CentralRows(kArticles, 3));
        EXPECT_EQ(PharmacyRows(pharmacy, kMeasures, 5), CentralRows(kMeasures, 5));
        EXPECT_EQ(PharmacyRows(pharmacy, kProducers, 2), CentralRows(kProducers, 2));
        EXPECT_EQ(PharmacyRows(pharmacy, kMeasureNames, 2), CentralRows(kMeasureNames, 2));
    }

    // Every request is processed and delivered to both pharmacies.
    EXPECT_GT(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST")).toInt(), 0);
    // Counts requests that are either not processed or lack exactly two delivered status rows for
    // pharmacies 1 and 2, the two left by the fixture. Zero means every request reached both.
    EXPECT_EQ(CentralRows(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST AR WHERE (AR.IS_PROCESSED <> 'T') OR "
                                         "(SELECT COUNT(*) FROM ACTION_REQUEST_STATUS S WHERE (S.ACTION_REQUEST_ID = AR.ID) "
                                         "AND (S.REQUEST_STATUS = 1) AND (S.PHARM_ID IN (1, 2))) <> 2"),
                          1),
              QStringList{QStringLiteral("0")});
    // No temporary measure of a request is left over.
    EXPECT_EQ(CentralRows(QStringLiteral("SELECT COUNT(*) FROM MEASURE WHERE ARTICLE_ID = 0"), 1), QStringList{QStringLiteral("0")});
}

// The program's exit codes: 2 for a wrong command line, 1 when a request
// failed (told on the error stream with the statement), 0 once it went through.
TEST_F(SuccessiveListsTest, TheProgramTellsAFailedRequestByItsExitCode)
{
    // The wrong command lines are: nothing at all, "--once" alone, "--pharmacies" without a
    // folder, and a config file that does not exist. Each must end with exit code 2 and some error
    // text.
    for (const QStringList &wrong : {QStringList{}, QStringList{QStringLiteral("--once")},
                                     QStringList{QStringLiteral("--pharmacies")},
                                     QStringList{QStringLiteral("--config"), Folder() + QStringLiteral("/missing.ini"),
                                                 QStringLiteral("--pharmacies"), pharmacies}}) {
        const DemoChainProgram::Result run = chain.Run(wrong);
        EXPECT_EQ(run.exitCode, 2) << wrong.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(run.err.isEmpty());
    }
    // The options are needed only to raise the request below.
    const std::unique_ptr<TOptions> options = database->MakeOptions(
        QStringLiteral("SQLCmdFilesFolder=%1/scripts/\r\n").arg(Folder()));
    // The pharmacy statement is valid, but the central one names a table that is absent, so the
    // request fails on the central database. Destination 0 sends it to every pharmacy.
    const int request = RaiseSystemOperation(*db, *options, {QStringLiteral("UPDATE DISEASE SET NAME = 'x' WHERE ID = 1;")},
                                             {QStringLiteral("UPDATE NO_SUCH_TABLE SET X = 1;/*stmt_lim*/")},
                                             QStringLiteral("проба"), 0);
    const QStringList once{QStringLiteral("--config"), ini, QStringLiteral("--pharmacies"), pharmacies, QStringLiteral("--once")};
    const DemoChainProgram::Result failed = chain.Run(once);
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.contains(QStringLiteral("Заявка %1").arg(request))) << failed.err.toStdString();
    EXPECT_TRUE(failed.err.contains(QStringLiteral("UPDATE NO_SUCH_TABLE SET X = 1;"))) << failed.err.toStdString();
    // The failed request stays pending, so a later run takes it up again.
    EXPECT_EQ(Pending(), 1);

    // Creating the table removes the cause. The same command line then succeeds and leaves nothing
    // pending.
    db->ExecSQL(QStringLiteral("CREATE TABLE NO_SUCH_TABLE (X INT)"));
    const DemoChainProgram::Result cured = chain.Run(once);
    EXPECT_EQ(cured.exitCode, 0) << cured.err.toStdString();
    EXPECT_EQ(Pending(), 0);
}
