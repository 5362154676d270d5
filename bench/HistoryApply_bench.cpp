// The history apply of a drug history data file on the real database: a
// generated file of N records (the benchmark's argument) is read line by
// line and every record becomes a delete and an insert, raised as requests
// of 301 statements. Beside it, the bare cost of writing the same requests
// from ready statements. Prints wall time, requests, time per record and the
// process's peak memory.
#include "DatabaseBench.h"
#include "RecordingOperator.h"
#include "RecordingProgressInfo.h"
#include "TestDatabase.h"
#include "actualization/ActualizationNZOK.h"
#include "db/DMBase.h"
#include "foundation/AppOptions.h"
#include "history/HistoryApply.h"
#include "history/HistoryMetadata.h"
#include "history/HistoryStatements.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The record line of drug `i`, with all 26 fields as a history data file writes them.
QByteArray DrugLine(int i)
{
    const QByteArray code = QByteArray::number(100000 + i);
    return "<ROW><PRESCRIPTION_TYPE_ID>1</PRESCRIPTION_TYPE_ID><NZOK_CODE>A" + code +
           "</NZOK_CODE><NZOK_GROUP>12</NZOK_GROUP><QUANTITY_PER_PACK>30</QUANTITY_PER_PACK>"
           "<MAX_PRICE>12.50</MAX_PRICE><REINBURSEMENT>10.25</REINBURSEMENT><MAX_PRICE_OLD>12.40</MAX_PRICE_OLD>"
           "<REINBURSEMENT_OLD>10.20</REINBURSEMENT_OLD><MIN_RESERVE_NZOK>2</MIN_RESERVE_NZOK>"
           "<MIN_RESERVE_NZOK_MEASURE_ID>1</MIN_RESERVE_NZOK_MEASURE_ID><MAX_RESERVE_NZOK>20</MAX_RESERVE_NZOK>"
           "<IS_FREE>F</IS_FREE><HAS_STICKER>T</HAS_STICKER><IS_DIVISIBLE>F</IS_DIVISIBLE>"
           "<DAY_DOSE_ALLOWED>3</DAY_DOSE_ALLOWED><IS_ACTIVE>T</IS_ACTIVE><NZOK_SHELF_ID>4</NZOK_SHELF_ID>"
           "<IS_STANDALONE>F</IS_STANDALONE><IS_CONTROLLED_DOSE>F</IS_CONTROLLED_DOSE><MIN_AGE>NULL</MIN_AGE>"
           "<MAX_AGE>18</MAX_AGE><DEFAULT_DISCOUNT_NZOK>0</DEFAULT_DISCOUNT_NZOK>"
           "<PRESCRIPTION_PERIOD>30</PRESCRIPTION_PERIOD><PRODUCT_GROUP_ID>0</PRODUCT_GROUP_ID>"
           "<MEDICAL_ARTICLE_TYPE_ID>2</MEDICAL_ARTICLE_TYPE_ID><IS_FULLY_PAID>F</IS_FULLY_PAID></ROW>\r\n";
}

// A chain of one pharmacy with the history period table.
struct Chain : BenchChain
{
    Chain() : BenchChain(1) { EnsureHistoryMetadata(*db, ui); }
    double Requests() { return db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST")).toDouble(); }

    RecordingOperator ui;
};

const QDate kStart(2009, 1, 1);
const QDate kEnd(2009, 1, 15);

void Report(benchmark::State &state, Chain &chain, int records, qint64 elapsedNs)
{
    state.counters["records"] = records;
    state.counters["requests"] = chain.Requests();
    state.counters["us_per_record"] = double(elapsedNs) / 1000.0 / records;
    state.counters["peak_MB"] = PeakMemoryMiB();
}

// The drug history file of N records applied: read, converted and raised.
void BM_ApplyDrugHistoryFile(benchmark::State &state)
{
    if (!Ready(state))
        return;
    const int records = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Chain chain;
        const QString path = chain.database->AppDir() + QStringLiteral("/NHIF_ART_NZOK_HIST_bench.txt");
        {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            for (int i = 0; i < records; ++i)
                file.write(DrugLine(i));
        }
        RecordingProgressInfo progress;
        THistoryApply apply(*chain.db, *chain.options, chain.ui, progress);
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        apply.ApplyDrugHistory(path, kStart, kEnd);
        const qint64 elapsed = timer.nsecsElapsed();
        state.PauseTiming();
        Report(state, chain, records, elapsed);
        QFile::remove(path);
        state.ResumeTiming();
    }
}

// The bare cost: the same number of statements of the same size queued and raised.
void BM_WriteSameRequests(benchmark::State &state)
{
    if (!Ready(state))
        return;
    const int records = int(state.range(0));
    const THistoryStatementPair model = DrugHistoryStatements(QString::fromLatin1(DrugLine(0)), PeriodIdSQL(kStart, kEnd));
    for (auto _ : state) {
        state.PauseTiming();
        Chain chain;
        RecordingOperator ui;
        TActualizationNZOK engine(*chain.db, *chain.options, ui);
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < records; ++i) {
            engine.QueuePharmacyStatement(model.Delete);
            engine.QueuePharmacyStatement(model.Insert);
        }
        engine.FlushStatements();
        const qint64 elapsed = timer.nsecsElapsed();
        state.PauseTiming();
        Report(state, chain, records, elapsed);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_WriteSameRequests)->Arg(10000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ApplyDrugHistoryFile)->Arg(10000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
