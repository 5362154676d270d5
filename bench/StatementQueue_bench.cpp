// The engine's statement queue on the real database: 100,000 statement pairs
// for a chain of 50 pharmacies, raised as system-operation requests of 301.
// Reports requests per second and where the time of a request goes: the
// database (request row and status rows), building the statement texts, and
// writing the two script files.
#include "DatabaseBench.h"
#include "RecordingOperator.h"
#include "TestDatabase.h"
#include "actualization/ActualizationNZOK.h"
#include "business/SQLDataPack.h"
#include "db/DMBase.h"
#include "foundation/TextLinesFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPairs = 100000;
constexpr int kPharmacies = 50;
constexpr int kPairsPerRequest = 301;

// A database with the pharmacies and options whose script folder lies in its program folder.
struct Chain : BenchChain
{
    Chain() : BenchChain(kPharmacies) {}
};

// The statement pair of drug `i`, built as the list procedures build theirs.
std::pair<QString, QString> Pair(int i)
{
    const QStringList names{QStringLiteral("MAX_PRICE"), QStringLiteral("NZOK_CODE")};
    const QList<TFieldType> types{TFieldType::ftFloat, TFieldType::ftString};
    const QVariantList values{12.34 + i, QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0'))};
    return {TDMBase::BuildLiteralSQL(QStringLiteral("UPDATE ARTICLE_NZOK SET MAX_PRICE=:MAX_PRICE WHERE NZOK_CODE=:NZOK_CODE;"),
                                     names, types, values),
            TDMBase::BuildLiteralSQL(QStringLiteral("UPDATE ARTICLE_NZOK SET MAX_PRICE=:MAX_PRICE WHERE (NZOK_CODE=:NZOK_CODE) "
                                                    "AND (ID > 0);"),
                                     names, types, values)};
}

// The whole road: the engine queues every pair and raises a request per 301.
void BM_QueueAndFlush(benchmark::State &state)
{
    if (!Ready(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        Chain chain;
        RecordingOperator ui;
        TActualizationNZOK engine(*chain.db, *chain.options, ui);
        state.ResumeTiming();
        for (int i = 0; i < kPairs; ++i) {
            const auto [pharmacy, central] = Pair(i);
            engine.QueueStatement(pharmacy, central);
        }
        engine.FlushStatements();
        state.PauseTiming();
        const double requests = chain.db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST")).toDouble();
        state.counters["requests"] = requests;
        state.counters["requests_per_s"] = benchmark::Counter(requests, benchmark::Counter::kIsRate);
        state.ResumeTiming();
    }
}

// The same requests raised step by step, each step timed: texts, database, files.
void BM_RequestCostShares(benchmark::State &state)
{
    if (!Ready(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        Chain chain;
        state.ResumeTiming();
        qint64 textNs = 0;
        qint64 databaseNs = 0;
        qint64 fileNs = 0;
        int requests = 0;
        QElapsedTimer timer;
        for (int first = 0; first < kPairs; first += kPairsPerRequest) {
            TSQLDataPack pack(*chain.db, *chain.options);
            pack.SetID(0);
            timer.start();
            for (int i = first; i < std::min(first + kPairsPerRequest, kPairs); ++i) {
                const auto [pharmacy, central] = Pair(i);
                pack.SQLFB << pharmacy;
                pack.SQLMy << central + kStatementLimit;
            }
            textNs += timer.nsecsElapsed();

            timer.start();
            TNomUpdateTablePrivateParams params;
            params.PharmID = 0;
            params.UpdateAction = 2;
            params.AppUserID = 0;
            params.Remark = QStringLiteral("акт.НЗОК - сис.операции");
            pack.SaveActionRequestData(params);
            databaseNs += timer.nsecsElapsed();

            timer.start();
            SaveTextLines(pack.FirebirdScriptFile(pack.ActionRequestID), pack.SQLFB);
            SaveTextLines(pack.MySQLScriptFile(pack.ActionRequestID), pack.SQLMy);
            fileNs += timer.nsecsElapsed();
            ++requests;
        }
        const double total = double(textNs + databaseNs + fileNs);
        state.counters["requests_per_s"] = benchmark::Counter(requests, benchmark::Counter::kIsRate);
        state.counters["database_share"] = double(databaseNs) / total;
        state.counters["text_share"] = double(textNs) / total;
        state.counters["file_share"] = double(fileNs) / total;
    }
}

} // namespace

BENCHMARK(BM_QueueAndFlush)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RequestCostShares)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
