// The request status on a central database of 200 pharmacies and 100,000
// requests (20 million status rows), filled once: requests raised every ten
// minutes, every one delivered and processed but the newest 300 (waiting
// everywhere) and the last 5,000 at three pharmacies that are behind. Each
// case times one reading of the window's lists with one filter.
#include "DatabaseBench.h"
#include "requests/RequestStatus.h"

#include <QDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A hundred thousand requests at two hundred pharmacies give 20,000,000 status rows, one for each
// request and pharmacy pair.
constexpr int kPharmacies = 200;
constexpr int kRequests = 100000;
constexpr int kChunk = 5000;
constexpr int kWaitingEverywhere = 300;
constexpr int kBehind = 5000;
constexpr int kBehindPharmacy = 17;
// Pharmacy 17, the one in kBehindPharmacy, is one of these three, so BM_PendingAtPharmacyBehind
// reads a pharmacy that is behind.
const QString kBehindPharmacies = QStringLiteral("17,101,180");

// The numbers 1..n as a table of the session: the fill statements join it.
void MakeNumbers(TDMBase &db, int n)
{
    // The table is temporary, so it exists only on this connection, and the fill statements must
    // run on the same connection.
    db.ExecSQL(QStringLiteral("CREATE TEMPORARY TABLE NUMBERS (N INT NOT NULL PRIMARY KEY)"));
    // The rows go in batches of up to 1,000 per INSERT. For n = 5,000 that is five statements:
    // 1..1000, 1001..2000, and so on.
    for (int from = 1; from <= n; from += 1000) {
        QStringList rows;
        for (int i = from; i < from + 1000 && i <= n; ++i)
            rows << QStringLiteral("(%1)").arg(i);
        db.ExecSQL(QStringLiteral("INSERT INTO NUMBERS VALUES ") + rows.join(QLatin1Char(',')));
    }
}

struct FullChain : BenchChain
{
    FullChain() : BenchChain(kPharmacies)
    {
        updates = database->AppDir() + QStringLiteral("/updates/");
        QDir().mkpath(updates);
        options.reset();
        options = database->MakeOptions(QStringLiteral("NZOKUpdatesDir=%1\r\n").arg(updates));
        // NUMBERS holds only 1..kChunk. Each pass of the loop below adds `base` to it, so 20
        // passes of 5,000 cover request IDs 1..100,000.
        MakeNumbers(*db, kChunk);
        // Request IDs from firstWaiting on (99,701..100,000) are unprocessed and waiting at every
        // pharmacy. IDs from firstBehind on (95,001..) are also waiting at the three behind
        // pharmacies.
        const int firstWaiting = kRequests - kWaitingEverywhere + 1;
        const int firstBehind = kRequests - kBehind + 1;
        for (int base = 0; base < kRequests; base += kChunk) {
            db->StartTransaction();
            // Every tenth request gets NOM_ID 1 and the first remark, and the others get 6.
            // ACTION_DATE moves ten minutes forward per ID from the base date.
            db->ExecSQL(QStringLiteral(
                            "INSERT INTO ACTION_REQUEST (ID, NOM_ID, ACTION_ID, ACTION_DATE, SYNC_REQUIRED, IS_PROCESSED, REMARK, "
                            "PHARM_ID, NOM_KEY, PROCESS_DATE, USER_ID) "
                            "SELECT %1 + N, IF(MOD(N, 10) = 0, 1, 6), 2, '2025-01-01' + INTERVAL (%1 + N) * 10 MINUTE, 'F', "
                            "IF(%1 + N >= %2, 'F', 'T'), IF(MOD(N, 10) = 0, 'акт. НЗОК - промяна на стока', "
                            "'акт.НЗОК - сис.операции'), 0, 0, NOW(), 0 FROM NUMBERS")
                            .arg(base)
                            .arg(firstWaiting));
            // Each pass joins 5,000 requests with every pharmacy, which is 1,000,000 status rows
            // in one transaction. Status 0 means waiting and 1 means processed. Waiting rows in
            // total: 300 × 200 + 4,700 × 3 = 74,100.
            db->ExecSQL(QStringLiteral("INSERT INTO ACTION_REQUEST_STATUS (ACTION_REQUEST_ID, PHARM_ID, REQUEST_STATUS, MODIFY_DATE) "
                                       "SELECT %1 + R.N, P.ID, IF(%1 + R.N >= %2 OR (%1 + R.N >= %3 AND P.ID IN (%4)), 0, 1), NULL "
                                       "FROM NUMBERS R JOIN PHARMACY P ORDER BY 1, 2")
                            .arg(base)
                            .arg(firstWaiting)
                            .arg(firstBehind)
                            .arg(kBehindPharmacies));
            db->CommitTransaction();
        }
        // Fresh table statistics let the server plan the timed reads for the filled sizes.
        db->ExecSQL(QStringLiteral("ANALYZE TABLE ACTION_REQUEST, ACTION_REQUEST_STATUS"));
    }
    QString updates;
};

FullChain &Chain()
{
    // The chain is filled on the first call, outside any timed loop, and then shared by every case
    // that follows.
    static FullChain chain;
    return chain;
}

void ReadStatus(benchmark::State &state, const TRequestFilter &filter)
{
    // Ready is checked first, so a case that returns here never triggers the fill.
    if (!Ready(state))
        return;
    FullChain &chain = Chain();
    TRequestStatusQuery query(*chain.db, *chain.options);
    int shown = 0;
    for (auto _ : state) {
        const TRequestStatusReport report = query.Read(filter);
        // Only the last iteration's count reaches the counter. report.total is passed to
        // DoNotOptimize so the read cannot be dropped.
        shown = int(report.requests.size());
        benchmark::DoNotOptimize(report.total);
    }
    state.counters["shown"] = shown;
}

void BM_AllNewest500(benchmark::State &state)
{
    ReadStatus(state, {});
}

void BM_Pending(benchmark::State &state)
{
    TRequestFilter filter;
    filter.pendingOnly = true;
    ReadStatus(state, filter);
}

void BM_PendingAtPharmacyBehind(benchmark::State &state)
{
    TRequestFilter filter;
    filter.pendingOnly = true;
    // Pharmacy 17 is behind, so its pending list holds the last 5,000 requests, which include the
    // 300 waiting everywhere.
    filter.pharmacyID = kBehindPharmacy;
    ReadStatus(state, filter);
}

void BM_OnePharmacy(benchmark::State &state)
{
    TRequestFilter filter;
    // Pharmacy 50 is not behind, so only the 300 newest requests are pending there.
    filter.pharmacyID = 50;
    ReadStatus(state, filter);
}

void BM_SinceADay(benchmark::State &state)
{
    TRequestFilter filter;
    // At ten minutes per request, this date falls about 96,336 requests after the base date, so
    // roughly the newest 3,665 requests match.
    filter.since = QDate(2026, 11, 1);
    ReadStatus(state, filter);
}

void BM_OpenARequest(benchmark::State &state)
{
    if (!Ready(state))
        return;
    FullChain &chain = Chain();
    TRequestStatusQuery query(*chain.db, *chain.options);
    for (auto _ : state)
        benchmark::DoNotOptimize(query.Detail(kRequests - 10).request.notDelivered);
}

} // namespace

// Each case runs for at least two seconds and reports milliseconds per read.
BENCHMARK(BM_AllNewest500)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Pending)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PendingAtPharmacyBehind)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_OnePharmacy)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SinceADay)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_OpenARequest)->Unit(benchmark::kMillisecond)->MinTime(2);
