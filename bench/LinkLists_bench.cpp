// The short list procedures on the real database for a chain of 50
// pharmacies: a generated list applied end to end (requests and script files
// included), against the same requests raised alone. Reports wall time, the
// round trips to the central database per record beyond those of the
// request writes, the requests raised and the peak memory. A second
// benchmark runs the same lists through the folder manager as a dry run and
// then for real, and reports both times.
#include "DatabaseBench.h"
#include "RecordingOperator.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "actualization/ActualizationNZOK.h"
#include "business/SQLDataPack.h"
#include "db/DMBase.h"
#include "foundation/Cp1251.h"
#include "foundation/ProcessLog.h"
#include "history/HistoryMetadata.h"
#include "updates/NZOKFilesManager.h"
#include "updates/RunSummary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPharmacies = 50;

// A chain of 50 pharmacies with the history tables, known diseases and suppliers.
struct Chain : BenchChain
{
    explicit Chain(int records) : BenchChain(kPharmacies)
    {
        RecordingOperator ui;
        EnsureHistoryMetadata(*db, ui);
        // Half the diseases and every tenth link pair are known already.
        QStringList diseases;
        QStringList inactive;
        for (int i = 0; i < records; i += 2)
            diseases << QStringLiteral("(%1, '%2', 'Болест')").arg(i + 1).arg(Mkb(i));
        for (int i = 0; i < records; i += 10)
            inactive << QStringLiteral("('%1', '%2')").arg(Code(i), Mkb(i));
        for (qsizetype i = 0; i < diseases.size(); i += 5000)
            db->ExecSQL(QStringLiteral("INSERT INTO DISEASE (ID, MKB, NAME) VALUES ") + diseases.mid(i, 5000).join(QLatin1Char(',')));
        for (qsizetype i = 0; i < inactive.size(); i += 5000)
            db->ExecSQL(QStringLiteral("INSERT INTO NZOK_INACTIVE_DRUG_DISEASE (NZOK_CODE, MKB) VALUES ") +
                        inactive.mid(i, 5000).join(QLatin1Char(',')));
    }
    static QString Code(int i) { return QStringLiteral("C%1").arg(i % 9000, 5, 10, QLatin1Char('0')); }
    static QString Mkb(int i) { return QStringLiteral("A%1.%2").arg(i / 10 % 1000, 3, 10, QLatin1Char('0')).arg(i % 10); }

    int RequestCount() { return db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST")).toInt(); }
};

struct ListKind
{
    TNZOKUpdateKind kind;
    const char *fileName;
    QString (*record)(int i);
};

const ListKind kKinds[] = {
    {ukDrugDisease, "DRUG-MKB-15-03-2011.IDL",
     [](int i) { return Chain::Code(i) + QLatin1Char('|') + Chain::Mkb(i).toLower() + QLatin1Char('*'); }},
    {ukDrugPrescriptionType, "DRUG-PRESC-15-03-2011.DPU",
     [](int i) { return Chain::Code(i) + QLatin1Char('|') + QString::number(i % 4 + 1); }},
    {ukDrugPatientAge, "DRUG-AGE-15-03-2011.DAU",
     [](int i) { return Chain::Code(i) + QStringLiteral("|%1|%2").arg(i % 200).arg(1200); }},
    {ukDiseases, "MKBPHARM-15-03-2011.NIU",
     [](int i) { return Chain::Mkb(i) + QStringLiteral("|Заболяване „%1“|%2").arg(i).arg(i % 2); }},
};

// Writes a list of `records` generated records of `kind` into the folder
// "in" of the chain's program folder; answers the file's path.
QString WriteGeneratedList(Chain &chain, const ListKind &kind, int records)
{
    QStringList lines;
    for (int i = 0; i < records; ++i)
        lines << kind.record(i);
    const QString file = chain.database->AppDir() + QStringLiteral("/in/") + QLatin1String(kind.fileName);
    QDir().mkpath(chain.database->AppDir() + QStringLiteral("/in"));
    WriteFileBytes(file, Cp1251::encode(lines.join(QStringLiteral("\r\n"))));
    return file;
}

// Applies a generated list of state.range(1) records of kKinds[state.range(0)];
// then raises the same number of requests with the same statements alone.
void BM_ListEndToEnd(benchmark::State &state)
{
    if (!Ready(state))
        return;
    const ListKind &kind = kKinds[state.range(0)];
    const int records = int(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        Chain chain(records);
        const QString file = WriteGeneratedList(chain, kind, records);
        RecordingOperator ui;
        TActualizationNZOK engine(*chain.db, *chain.options, ui);
        const qint64 questionsBefore = chain.Questions();
        QElapsedTimer timer;
        timer.start();
        state.ResumeTiming();
        engine.ApplyFile(kind.kind, file);
        state.PauseTiming();
        const double listNs = double(timer.nsecsElapsed());
        const qint64 listQuestions = chain.Questions() - questionsBefore - 1;
        const int requests = chain.RequestCount();

        // The same requests alone: each raised script's bytes raised again.
        QList<std::pair<QString, QString>> scripts;
        {
            QSqlQuery q = chain.db->OpenQuery(QStringLiteral("SELECT ID FROM ACTION_REQUEST WHERE NOM_ID = 6 ORDER BY ID"));
            const QString dir = chain.database->AppDir() + QStringLiteral("/scripts/");
            while (q.next())
                scripts.append({Cp1251::decode(ReadFileBytes(dir + QStringLiteral("fb_%1.sql").arg(q.value(0).toInt()))),
                                Cp1251::decode(ReadFileBytes(dir + QStringLiteral("my_%1.sql").arg(q.value(0).toInt())))});
        }
        const qint64 aloneBefore = chain.Questions();
        timer.start();
        for (const auto &[fb, my] : scripts) {
            TSQLDataPack pack(*chain.db, *chain.options);
            pack.SetID(0);
            pack.SQLFB = QStringList{fb};
            pack.SQLMy = QStringList{my};
            QString error;
            if (!TNomenclatureObject::CreateActionRequest(pack, QStringLiteral("акт.НЗОК - сис.операции"), 0, error))
                state.SkipWithError(error.toStdString().c_str());
        }
        const double aloneNs = double(timer.nsecsElapsed());
        const qint64 aloneQuestions = chain.Questions() - aloneBefore - 1;
        state.ResumeTiming();

        state.counters["records"] = records;
        state.counters["requests"] = requests;
        state.counters["list_ms"] = listNs / 1e6;
        state.counters["requests_alone_ms"] = aloneNs / 1e6;
        state.counters["time_ratio"] = listNs / aloneNs;
        state.counters["round_trips_per_record"] = double(listQuestions - aloneQuestions) / records;
        state.counters["peak_rss_MiB"] = PeakMemoryMiB();
    }
}

class SilentLog : public IProcessLog
{
public:
    void AddLine(const QString &) override {}
};

// The apply run of a generated list of state.range(1) records of
// kKinds[state.range(0)] through the folder manager: a dry run (nothing
// kept), the real run on the same, unchanged chain, and a second dry run
// with the caches as warm as the real run had them (dry_to_real compares
// these two; dry_run_cold_ms is the first). All make the run's summary; the
// real run also writes the scripts and syncs them.
void BM_DryRunAgainstRealRun(benchmark::State &state)
{
    if (!Ready(state))
        return;
    const ListKind &kind = kKinds[state.range(0)];
    const int records = int(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        Chain chain(records);
        const QString scan = QFileInfo(WriteGeneratedList(chain, kind, records)).absolutePath();
        RecordingOperator ui;
        SilentLog log;
        TNZOKFilesManager manager(*chain.options, ui);
        manager.DB = chain.db.get();
        manager.ScanDir = scan;
        manager.Scan(true);
        TRunSummary dry;
        TRunSummary real;
        TRunSummary warm;
        QElapsedTimer timer;
        timer.start();
        if (!manager.DryRun({0}, log, dry))
            state.SkipWithError("the dry run was refused");
        const double coldNs = double(timer.nsecsElapsed());
        timer.start();
        if (!manager.Apply({0}, log, &real))
            state.SkipWithError("the real run was refused");
        const double realNs = double(timer.nsecsElapsed());
        // The requests of the real run are still pending: the chain's tables
        // and dates are as before, so a second dry run sees the same list.
        timer.start();
        if (!manager.DryRun({0}, log, warm))
            state.SkipWithError("the second dry run was refused");
        const double dryNs = double(timer.nsecsElapsed());
        if (dry.files != real.files || warm.files != real.files)
            state.SkipWithError("the dry run's summary differs from the real run's");
        state.ResumeTiming();

        state.counters["records"] = records;
        state.counters["requests"] = real.files.value(0).RequestCount();
        state.counters["dry_run_cold_ms"] = coldNs / 1e6;
        state.counters["dry_run_ms"] = dryNs / 1e6;
        state.counters["real_run_ms"] = realNs / 1e6;
        state.counters["dry_to_real"] = dryNs / realNs;
    }
}

} // namespace

// Kinds: 0 drug-disease links, 1 prescription types, 2 patient ages, 3 diseases.
BENCHMARK(BM_ListEndToEnd)
    ->ArgsProduct({{0}, {60000}})
    ->ArgsProduct({{1, 2, 3}, {20000}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Kinds as above; target: dry_to_real at most 1.2.
BENCHMARK(BM_DryRunAgainstRealRun)
    ->ArgsProduct({{0}, {60000}})
    ->ArgsProduct({{1, 2, 3}, {20000}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
