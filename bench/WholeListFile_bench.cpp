// One list file, one transaction: the first load of N new drugs into an
// empty nomenclature, a list of N drugs with 5 % changed and 1 % new, and a
// list of L drug-disease links, each applied as the engine applies a list
// file (one unit: ApplyFile) and, for comparison, with every request
// committed on its own (the list procedure called without the file's unit,
// as every request was written before lists became units). Reports the wall
// time, the commits of the session (Com_commit plus the statements that
// committed on their own, Handler_commit) and the server's data-file syncs
// (Innodb_data_fsyncs, so run it on a server of its own: see the README).
#include "DatabaseBench.h"
#include "RecordingOperator.h"
#include "TestFiles.h"
#include "actualization/ActualizationNZOK.h"
#include "foundation/Cp1251.h"
#include "history/HistoryMetadata.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int kPharmacies = 10;

QString DrugRecord(int i, bool changed)
{
    static const QString measures[] = {QStringLiteral("ТАБЛЕТКИ"), QStringLiteral("КАПСУЛИ"), QStringLiteral("АМПУЛИ")};
    return QStringList{QStringLiteral("N02BA%1").arg(i % 100, 2, 10, QLatin1Char('0')), QStringLiteral("GENERIC %1").arg(i % 500),
                       QStringLiteral("D%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("ЛЕКАРСТВО %1").arg(i),
                       QStringLiteral("ПРОИЗВОДИТЕЛ %1").arg(i % 150), QStringLiteral("%1 MG").arg(100 + i % 9 * 50),
                       QString(), QString::number(10 + i % 3 * 10), measures[i % 3], QStringLiteral("1"),
                       QStringLiteral("1"), QStringLiteral("0"), QString::number(i % 40), QStringLiteral("0"),
                       QString::number(1.25 + i % 100 + (changed && i % 20 == 0 ? 0.5 : 0.0), 'f', 2),
                       QStringLiteral("0"), QString::number(i % 2)}
               .join(QLatin1Char('|'))
           + QStringLiteral("\r\n");
}

// Drugs 0..count-1; `changed`: 5 % with a new price and 1 % more drugs.
QByteArray DrugList(int count, bool changed)
{
    QString text;
    for (int i = 0; i < count + (changed ? count / 100 : 0); ++i)
        text += DrugRecord(i, changed);
    return Cp1251::encode(text);
}

QByteArray LinkList(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("D%1|I%2\r\n").arg(i / 6, 6, 10, QLatin1Char('0')).arg(i % 97, 2, 10, QLatin1Char('0'));
    return Cp1251::encode(text);
}

struct Chain : BenchChain
{
    Chain() : BenchChain(kPharmacies)
    {
        db->ExecSQL(QStringLiteral("INSERT INTO MEASURE_NAME (NAME, SHORT_NAME) VALUES ('Опаковка', 'оп.')"));
        RecordingOperator ui;
        EnsureHistoryMetadata(*db, ui);
    }

    qint64 Status(const char *scope, const char *name)
    {
        QSqlQuery q = db->OpenQuery(QStringLiteral("SHOW %1 STATUS LIKE '%2'").arg(QLatin1String(scope), QLatin1String(name)));
        return q.next() ? q.value(1).toLongLong() : 0;
    }

    // Applies `list` as the file `name` of `kind`: as one unit, or with each request on its own.
    void Apply(benchmark::State &state, const char *phase, TNZOKUpdateKind kind, const QString &name,
               const QByteArray &list, bool wholeFile)
    {
        const QString file = database->AppDir() + QLatin1Char('/') + name;
        WriteFileBytes(file, list);
        RecordingOperator ui;
        TActualizationNZOK engine(*db, *options, ui);
        const qint64 commits = Status("SESSION", "Com_commit");
        const qint64 handlerCommits = Status("SESSION", "Handler_commit");
        const qint64 syncs = Status("GLOBAL", "Innodb_data_fsyncs");
        const int firstRequest = db->GetValue(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM ACTION_REQUEST")).toInt();
        QElapsedTimer timer;
        timer.start();
        if (wholeFile) {
            engine.ApplyFile(kind, file);
        } else {
            const QDate date = QDate::fromString(name.right(14).left(10), QStringLiteral("dd-MM-yyyy"));
            if (kind == ukDrugs)
                engine.UpdateDrugs(file, date);
            else
                engine.UpdateDrugDisease(file, date);
            engine.StoreLastUpdate(kind == ukDrugs ? QStringLiteral("NZOKLastUpdateDrugs")
                                                   : QStringLiteral("NZOKLastUpdateDrugDisease"),
                                   date);
        }
        const double seconds = timer.nsecsElapsed() / 1e9;
        const qint64 requests =
            db->GetValue(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM ACTION_REQUEST")).toInt() - firstRequest;
        const qint64 madeCommits = Status("SESSION", "Com_commit") - commits;
        const qint64 statementCommits = Status("SESSION", "Handler_commit") - handlerCommits;
        const qint64 madeSyncs = Status("GLOBAL", "Innodb_data_fsyncs") - syncs;
        std::printf("%-28s %-14s wall %8.2f s | requests %6lld | COMMIT %6lld | Handler_commit %7lld | "
                    "Innodb_data_fsyncs %7lld | messages %lld\n",
                    phase, wholeFile ? "one unit" : "per request", seconds, static_cast<long long>(requests),
                    static_cast<long long>(madeCommits), static_cast<long long>(statementCommits),
                    static_cast<long long>(madeSyncs), static_cast<long long>(engine.Messages.size()));
        std::fflush(stdout);
        const std::string prefix = std::string(phase) + (wholeFile ? "_unit" : "_per_request");
        state.counters[prefix + "_s"] = seconds;
        state.counters[prefix + "_fsyncs"] = double(madeSyncs);
    }
};

// range(0): 0 the first load of N drugs, 1 the changed list of N drugs, 2 the
// list of N links; range(1): 1 one unit per file, 0 a unit per request.
void BM_WholeListFile(benchmark::State &state)
{
    if (!Ready(state))
        return;
    const int what = int(state.range(0));
    const int count = int(state.range(2));
    const bool wholeFile = state.range(1) != 0;
    for (auto _ : state) {
        Chain chain;
        switch (what) {
        case 0:
            chain.Apply(state, "first load of new drugs", ukDrugs, QStringLiteral("DRUGS-01-03-2011.NDU"),
                        DrugList(count, false), wholeFile);
            break;
        case 1:
            chain.Apply(state, "(seed)", ukDrugs, QStringLiteral("DRUGS-01-03-2011.NDU"), DrugList(count, false), true);
            chain.Apply(state, "changed drug list", ukDrugs, QStringLiteral("DRUGS-15-03-2011.NDU"),
                        DrugList(count, true), wholeFile);
            break;
        default:
            chain.Apply(state, "drug-disease links", ukDrugDisease, QStringLiteral("DRUG-MKB-15-03-2011.IDL"),
                        LinkList(count), wholeFile);
        }
    }
}

} // namespace

BENCHMARK(BM_WholeListFile)
    ->Args({0, 0, 10000})
    ->Args({0, 1, 10000})
    ->Args({1, 0, 10000})
    ->Args({1, 1, 10000})
    ->Args({2, 0, 60000})
    ->Args({2, 1, 60000})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
