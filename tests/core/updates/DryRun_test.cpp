#include "QtPrinters.h"
#include "RecordingOperator.h"
#include "ScopedTempDir.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "UpdateTestApp.h"
#include "db/RunLock.h"
#include "foundation/Cp1251.h"
#include "foundation/Errors.h"
#include "foundation/ProcessLog.h"
#include "history/HistoryMetadata.h"
#include "updates/NZOKFilesManager.h"
#include "updates/RunSummary.h"
#include "updates/StatementShape.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

class RecordingLog : public IProcessLog
{
public:
    void AddLine(const QString &text) override { lines.append(text); }
    QStringList lines;
};

// Every table of the database with its CHECKSUM TABLE value.
QMap<QString, QString> TableChecksums(TDMBase &db)
{
    QMap<QString, QString> sums;
    const QStringList tables = FirstColumnTexts(
        db, QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND "
                           "TABLE_TYPE = 'BASE TABLE'"));
    for (const QString &table : tables) {
        QSqlQuery query = db.OpenQuery(QStringLiteral("CHECKSUM TABLE `%1`").arg(table));
        sums.insert(table, query.next() ? query.value(1).toString() : QStringLiteral("?"));
    }
    return sums;
}

// Every file below `folder` with the digest of its bytes.
QMap<QString, QByteArray> FileTree(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, it.fileInfo().isDir() ? QByteArray("dir")
                                                 : QCryptographicHash::hash(ReadFileBytes(path), QCryptographicHash::Md5));
    }
    return files;
}

// The demonstration chain (db/demo.sql) with the history tables, a program
// folder holding the script folder, the run folders and the decoder, and an
// update folder to scan; the system's temporary folder is the test's own.
class DryRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        database = std::make_unique<TestDatabase>(QStringList{QStringLiteral("db/demo.sql")});
        const QString app = database->AppDir();
        options = database->MakeOptions(QStringLiteral("NZOKUpdatesDir=%1/updates/\r\nSQLCmdFilesFolder=%1/scripts/\r\n").arg(app));
        db = std::make_unique<TDMBase>(options.get());
        ASSERT_TRUE(db->Connected());
        EnsureHistoryMetadata(*db, ui);
        QFile::link(UpdateTestApp::BuiltTool(kDecoderProgram), app + QLatin1Char('/') + kDecoderProgram);
        manager = std::make_unique<TNZOKFilesManager>(*options, ui);
        manager->DB = db.get();
        ui.boxes.clear(); // the history metadata's notice
    }
    void TearDown() override
    {
        manager.reset();
        db.reset();
        options.reset();
        database.reset();
    }

    // Writes the Windows-1251 file `name` into the update folder.
    void Put(const QString &name, const QString &text) { WriteFileBytes(Scan() + name, Cp1251::encode(text)); }
    void PutOld(const QString &name, const QString &text)
    {
        UpdateTestApp::EncodeOldFormat(Cp1251::encode(text), Scan() + name);
    }
    QString Scan() const { return scanDir.path() + QLatin1Char('/'); }
    // Lists the update folder; answers the positions of every file.
    QList<int> ListAll()
    {
        manager->ScanDir = scanDir.path();
        manager->Scan(true);
        QList<int> positions;
        for (int i = 0; i < manager->Count(); ++i)
            positions << i;
        return positions;
    }
    // The state a dry run must leave as it found it.
    struct Snapshot
    {
        QMap<QString, QString> tables;
        QMap<QString, QByteArray> files;
        bool operator==(const Snapshot &) const = default;
    };
    // What differs between two snapshots, for the failure message.
    static std::string Differences(const Snapshot &a, const Snapshot &b)
    {
        QStringList out;
        for (auto it = a.tables.cbegin(); it != a.tables.cend(); ++it)
            if (b.tables.value(it.key()) != it.value())
                out << QStringLiteral("table ") + it.key();
        for (const QString &path : a.files.keys() + b.files.keys())
            if (a.files.value(path) != b.files.value(path))
                out << QStringLiteral("file ") + path;
        out.removeDuplicates();
        return out.join(QLatin1Char('\n')).toStdString();
    }
    // The program folder lies in the test's temporary folder.
    Snapshot Take() { return {TableChecksums(*db), FileTree(tempDir.Path())}; }
    QString DryRun(const QList<int> &positions, TRunSummary &summary)
    {
        try {
            EXPECT_TRUE(manager->DryRun(positions, log, summary));
        } catch (const EKCentralError &e) {
            return e.message();
        }
        return {};
    }
    // Requests by kind and action, counted on the database.
    QMap<int, QMap<int, int>> RequestsOnDatabase()
    {
        QMap<int, QMap<int, int>> counts;
        QSqlQuery q = db->OpenQuery(QStringLiteral("SELECT NOM_ID, ACTION_ID, COUNT(*) FROM ACTION_REQUEST GROUP BY NOM_ID, ACTION_ID"));
        while (q.next())
            counts[q.value(0).toInt()][q.value(1).toInt()] = q.value(2).toInt();
        return counts;
    }
    // The central statements of every script file of the script folder.
    int CentralStatementsOnDisk()
    {
        int count = 0;
        for (const QString &name : QDir(database->AppDir() + QStringLiteral("/scripts")).entryList({QStringLiteral("my_*.sql")}))
            count += CentralStatements(Cp1251::decode(ReadFileBytes(database->AppDir() + QStringLiteral("/scripts/") + name))).size();
        return count;
    }

    ScopedTempDir tempDir;
    QTemporaryDir scanDir;
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<TOptions> options;
    std::unique_ptr<TDMBase> db;
    RecordingOperator ui;
    RecordingLog log;
    std::unique_ptr<TNZOKFilesManager> manager;
};

struct ListCase
{
    const char *name;
    TNZOKUpdateKind kind;
    const char *fileName;
    const char *text; // UTF-8; Windows-1251 on disk
    bool oldFormat;
};

// The demonstration drug list: AF102 with a new reimbursement, CF205 new;
// the drugs it leaves out drop out.
const char *const kDemoDrugs =
    "A10BA02|Metformin|AF101|Метформин Софарма|Софарма АД|500 mg|табл.|30|ТАБЛЕТКА|1|1|0|101|0|3.08|0|1\r\n"
    "A10BB09|Gliclazide|AF102|Диабетон MR|Берлин-Хеми АГ|60 mg|табл.|60|ТАБЛЕТКА|1|1|0|102|0|7.20|0|0\r\n"
    "C09AA02|Enalapril|CF201|Еналаприл Актавис|Актавис ЕАД|10 mg|табл.|20|ТАБЛЕТКА|1|1|0|201|0|1.58|0|1\r\n"
    "C07AB07|Bisoprolol|CF205|Бисопролол Тева|Тева Фармасютикълс България ЕООД|5 mg|табл.|30|ТАБЛЕТКА|1|1|0|205|0|2.40|0|1\r\n"
    "EOF\r\n";

class DryRunOfEachList : public DryRunTest, public ::testing::WithParamInterface<ListCase>
{};

} // namespace

// A dry run of each list kind keeps nothing, neither rows nor files, and
// tells exactly what the real run of the same list then raises.
TEST_P(DryRunOfEachList, KeepsNothingAndForetellsTheRealRun)
{
    const ListCase &list = GetParam();
    if (list.oldFormat)
        PutOld(QString::fromUtf8(list.fileName), QString::fromUtf8(list.text));
    else
        Put(QString::fromUtf8(list.fileName), QString::fromUtf8(list.text));
    const QList<int> positions = ListAll();
    ASSERT_EQ(positions.size(), 1);
    ASSERT_EQ(manager->Items(0).Kind, list.kind);
    const Snapshot before = Take();

    TRunSummary dry;
    ASSERT_EQ(DryRun(positions, dry), QString());
    const Snapshot after = Take();
    EXPECT_TRUE(after == before) << Differences(before, after);
    EXPECT_TRUE(ui.boxes.isEmpty());
    EXPECT_TRUE(dry.dryRun);
    ASSERT_EQ(dry.files.size(), 1);
    EXPECT_GT(dry.files.first().RequestCount(), 0);
    EXPECT_TRUE(log.lines.contains(QStringLiteral("Актуализационният процес приключи успешно!")));

    // Every list but the prescription types resets a table: the summary shows
    // the list's records against the table's active rows.
    EXPECT_EQ(dry.files.first().listSize.has_value(), list.kind != ukDrugPrescriptionType);
    EXPECT_EQ(dry.files.first().listSize && dry.files.first().listSize->IsCut(),
              dry.Text().contains(QStringLiteral("(под половината")));

    log.lines.clear();
    TRunSummary real;
    ui.answer = TMsgDlgBtn::mbYes; // the demonstration lists are short: a held list is confirmed
    ASSERT_TRUE(manager->Apply(positions, log, &real));
    ASSERT_EQ(real.files.size(), 1);
    EXPECT_EQ(dry.files.first(), real.files.first()) << dry.Text().toStdString() << "\n----\n" << real.Text().toStdString();
    // Checked against the database and the script folder themselves.
    EXPECT_EQ(real.files.first().requests, RequestsOnDatabase());
    EXPECT_EQ(real.files.first().statements.Total(), CentralStatementsOnDisk());
    const QString runDir = log.lines.value(1).section(QStringLiteral(": "), 1);
    EXPECT_EQ(Cp1251::decode(ReadFileBytes(runDir + QStringLiteral("summary.txt"))), real.Text());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, DryRunOfEachList,
    ::testing::Values(
        ListCase{"OldDrugDisease", ukOldDrugDisease, "DRUGDIS.IDL", "15.03.2011\tНЗОК\r\nAF101\tE11\r\nCF201\tI10\r\n", true},
        ListCase{"DrugDisease", ukDrugDisease, "DRUG-MKB-15-03-2011.IDL", "AF101|E11\r\nCF201|I10\r\nCF201|I50\r\nEOF\r\n",
                 false},
        ListCase{"PrescriptionTypes", ukDrugPrescriptionType, "DRUG-PRESC-15-03-2011.DPU", "AF101|1\r\nCF201|2\r\n", false},
        ListCase{"PatientAges", ukDrugPatientAge, "DRUG-AGE-15-03-2011.DAU", "AF101|18|1200\r\nCF201|1|0\r\n", false},
        ListCase{"Diseases", ukDiseases, "MKBPHARM-15-03-2011.NIU", "E11|Диабет|1\r\nZ99|Ново заболяване|0\r\n", false},
        ListCase{"Drugs", ukDrugs, "DRUGS-15-03-2011.NDU", kDemoDrugs, false},
        ListCase{"Suppliers", ukSuppliers, "STICKERS-15-03-2011.DDU",
                 "1|Софарма Трейдинг АД|01\r\n2|Нов доставчик ООД|NN\r\n", false}),
    [](const ::testing::TestParamInfo<ListCase> &info) { return std::string(info.param.name); });

// The summary names what the run creates and counts the statements by table.
TEST_F(DryRunTest, TheSummaryNamesTheNewSupplierAndCountsByTable)
{
    Put(QStringLiteral("STICKERS-15-03-2011.DDU"), QStringLiteral("1|Софарма Трейдинг АД|01\r\n2|Нов доставчик ООД|NN\r\n"));
    TRunSummary summary;
    ASSERT_EQ(DryRun(ListAll(), summary), QString());
    const TFileSummary &file = summary.files.first();
    EXPECT_EQ(file.newSuppliers, QStringList{QStringLiteral("NN Нов доставчик ООД")});
    EXPECT_EQ(file.requests.value(3).value(1), 1); // one new supplier
    EXPECT_EQ(file.tables.value(QStringLiteral("SUPPLIER")).updatedFields.value(QStringLiteral("IS_NZOK_SUPPLIER")),
              file.tables.value(QStringLiteral("SUPPLIER")).updates);
    EXPECT_TRUE(summary.Text().contains(QStringLiteral("Нов доставчик ООД")));
    EXPECT_TRUE(summary.Json().contains(QStringLiteral("\"new_suppliers\"")));
}

// A run that fails after its first file raised requests, and one that fails
// within a file: the dry run leaves nothing of either, and reports the error.
TEST_F(DryRunTest, FailingInTheMiddleLeavesNothing)
{
    Put(QStringLiteral("DRUG-MKB-15-02-2011.IDL"), QStringLiteral("AF101|E11\r\n"));
    Put(QStringLiteral("STICKERS-01-03-2011.DDU"), QStringLiteral("1|Софарма Трейдинг АД|01\r\n"));
    db->SetEnvVar(QStringLiteral("NZOKLastUpdateStickers"), QStringLiteral("01.01.2030"));
    const QList<int> positions = ListAll();
    const Snapshot before = Take();
    TRunSummary summary;
    EXPECT_EQ(DryRun(positions, summary),
              QStringLiteral("Избраният файл съдържа стара актуализация, която вече е била приложена върху базата данни!"));
    const Snapshot after = Take();
    EXPECT_TRUE(after == before) << Differences(before, after);
    ASSERT_EQ(summary.files.size(), 2);
    EXPECT_GT(summary.files.first().RequestCount(), 0);
    EXPECT_FALSE(summary.files.last().error.isEmpty());

    // The second system-operation request of the session fails in the database.
    db->ExecSQL(QStringLiteral("CREATE TRIGGER FAIL_SECOND BEFORE INSERT ON ACTION_REQUEST FOR EACH ROW BEGIN "
                               "SET @kc_requests = COALESCE(@kc_requests, 0) + 1; IF @kc_requests >= 2 THEN "
                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF; END"));
    const Snapshot withTrigger = Take();
    summary = TRunSummary();
    EXPECT_FALSE(DryRun({positions.first()}, summary).isEmpty());
    const Snapshot afterTrigger = Take();
    EXPECT_TRUE(afterTrigger == withTrigger) << Differences(withTrigger, afterTrigger);
}

// Another desk's run holds the lock: the dry run is refused before it starts.
TEST_F(DryRunTest, RefusedWhileAnotherRunHoldsTheLock)
{
    Put(QStringLiteral("DRUG-MKB-15-03-2011.IDL"), QStringLiteral("AF101|E11\r\n"));
    const QList<int> positions = ListAll();
    std::unique_ptr<TDMBase> otherDesk = database->Connect();
    const TRunLock held(*otherDesk);
    const Snapshot before = Take();
    TRunSummary summary;
    EXPECT_FALSE(manager->DryRun(positions, log, summary));
    ASSERT_EQ(ui.boxes.size(), 1);
    EXPECT_EQ(ui.boxes.first().text, TRunLock::HeldMessage());
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_TRUE(Take() == before);
}

// The drug list's summary: the new drug with its name, the changed drug with
// its changed fields, the drugs the list leaves out.
TEST_F(DryRunTest, TheDrugListSummaryTellsTheDrugChanges)
{
    Put(QStringLiteral("DRUGS-15-03-2011.NDU"), QString::fromUtf8(kDemoDrugs));
    TRunSummary summary;
    ASSERT_EQ(DryRun(ListAll(), summary), QString());
    const TFileSummary &file = summary.files.first();
    ASSERT_TRUE(file.drugs.has_value());
    const TDrugChanges &drugs = *file.drugs;
    ASSERT_EQ(drugs.added.size(), 1) << summary.Text().toStdString();
    EXPECT_TRUE(drugs.added.first().startsWith(QStringLiteral("CF205 "))) << drugs.added.first().toStdString();
    EXPECT_TRUE(drugs.changed.value(QStringLiteral("AF102")).contains(QStringLiteral("REINBURSEMENT")))
        << summary.Text().toStdString();
    EXPECT_EQ(drugs.deactivated, (QStringList{QStringLiteral("CF202"), QStringLiteral("CF203"), QStringLiteral("CF204"),
                                              QStringLiteral("NF401"), QStringLiteral("RF301")}));
    EXPECT_TRUE(drugs.reactivated.isEmpty());
    EXPECT_EQ(file.newArticles.size(), 1);
}
