// The NZOK drug list on the real database, for a generated list of N drugs
// (the benchmark's argument): a first load into an empty nomenclature (for N
// above 1,000 the drugs are stored directly instead), an unchanged second
// load, then a load with 5 % changed and 1 % new drugs.
// Each load reports its wall time, the round trips to the server per record
// (the session's "Questions" counter) with the requests' own writes counted
// apart, the requests raised and the peak memory of the process. The
// requests' own cost is measured by raising the same requests again alone:
// the same system-operation scripts, and every article, producer and
// measure-name request loaded from its copy and raised once more (an insert
// as an insert, which saves the object into the live tables first).
#include "DatabaseBench.h"
#include "RecordingOperator.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "actualization/ActualizationNZOK.h"
#include "actualization/DrugSnapshot.h"
#include "business/Article.h"
#include "business/MeasureName.h"
#include "business/Producer.h"
#include "business/SQLDataPack.h"
#include "db/DMBase.h"
#include "foundation/Cp1251.h"
#include "foundation/SqlText.h"
#include "foundation/TextLinesFile.h"
#include "history/HistoryMetadata.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <tuple>

namespace {

constexpr int kPharmacies = 10;
constexpr int kProducers = 150;
// Longer lists are stored directly instead of loaded first.
constexpr int kLoadedFirst = 1000;

// Drug `i` of a list: one of kProducers producers and of three unit measures.
QStringList DrugRecord(int i, bool changed, bool renamedProducer)
{
    const QString code = QStringLiteral("D%1").arg(i, 6, 10, QLatin1Char('0'));
    const QString producer = renamedProducer ? QStringLiteral("НОВ ПРОИЗВОДИТЕЛ %1").arg(i % 7)
                                             : QStringLiteral("ПРОИЗВОДИТЕЛ %1").arg(i % kProducers);
    static const QString measures[] = {QStringLiteral("ТАБЛЕТКИ"), QStringLiteral("КАПСУЛИ"), QStringLiteral("АМПУЛИ")};
    const int perPack = 10 + i % 3 * 10;
    return {QStringLiteral("N02BA%1").arg(i % 100, 2, 10, QLatin1Char('0')), QStringLiteral("GENERIC %1").arg(i % 500), code,
            QStringLiteral("ЛЕКАРСТВО %1").arg(i), producer, QStringLiteral("%1 MG").arg(100 + i % 9 * 50), QString(),
            QString::number(perPack), measures[i % 3], QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"),
            QString::number(i % 40), QStringLiteral("0"), QString::number(1.25 + i % 100 + (changed ? 0.5 : 0.0), 'f', 2),
            QStringLiteral("0"), QString::number(i % 2)};
}

// The list of `count` drugs; with `changes` every 20th drug is changed (most
// in the amount, some in the producer or the quantity per pack) and 1 % new
// drugs are appended, a few of them with new producers.
QByteArray DrugList(int count, bool changes)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        QStringList record = DrugRecord(i, changes && i % 20 == 0, false);
        if (changes && i % 200 == 0)
            record[4] = QStringLiteral("ПРОИЗВОДИТЕЛ %1").arg((i + 1) % kProducers);
        if (changes && i % 400 == 20)
            record[7] = QString::number(record.at(7).toInt() + 5);
        text += record.join(QLatin1Char('|')) + QStringLiteral("\r\n");
    }
    if (changes)
        for (int i = count; i < count + count / 100; ++i)
            text += DrugRecord(i, false, i % 10 == 0).join(QLatin1Char('|')) + QStringLiteral("\r\n");
    return Cp1251::encode(text);
}

// A chain with the history tables, the package and one unit measure name, and half the producers.
struct Chain : BenchChain
{
    Chain() : BenchChain(kPharmacies)
    {
        db->ExecSQL(QStringLiteral("INSERT INTO MEASURE_NAME (NAME, SHORT_NAME) VALUES ('Опаковка', 'оп.'), "
                                   "('ТАБЛЕТКИ', 'табл.')"));
        QStringList rows;
        for (int i = 0; i < kProducers / 2; ++i)
            rows << QStringLiteral("('ПРОИЗВОДИТЕЛ %1', 'T')").arg(i);
        db->ExecSQL(QStringLiteral("INSERT INTO PRODUCER (NAME, IS_ACTIVE) VALUES ") + rows.join(QLatin1Char(',')));
        RecordingOperator ui;
        EnsureHistoryMetadata(*db, ui);
    }

    int LastRequest() { return db->GetValue(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM ACTION_REQUEST")).toInt(); }
};

// Stores drugs 0..count-1 as a first load leaves them, without its requests:
// a first load through the requests takes too long on a shared machine for
// long lists.
void Seed(Chain &chain, int count)
{
    TDMBase &db = *chain.db;
    QStringList rows;
    for (int i = kProducers / 2; i < kProducers; ++i)
        rows << QStringLiteral("('ПРОИЗВОДИТЕЛ %1', 'T')").arg(i);
    db.ExecSQL(QStringLiteral("INSERT INTO PRODUCER (NAME, IS_ACTIVE) VALUES ") + rows.join(QLatin1Char(',')));
    db.ExecSQL(QStringLiteral("INSERT INTO MEASURE_NAME (NAME, SHORT_NAME) VALUES ('КАПСУЛИ', 'КАПСУЛИ'), "
                              "('АМПУЛИ', 'АМПУЛИ')"));
    const auto ids = [&db](const QString &table) {
        QHash<QString, int> map;
        QSqlQuery q = db.OpenQuery(QStringLiteral("SELECT ID, NAME FROM ") + table);
        while (q.next())
            map.insert(q.value(1).toString(), q.value(0).toInt());
        return map;
    };
    const QHash<QString, int> producers = ids(QStringLiteral("PRODUCER"));
    const QHash<QString, int> measureNames = ids(QStringLiteral("MEASURE_NAME"));
    const auto text = [](const QString &value) { return TDMBase::SQLLiteral(TFieldType::ftString, value); };
    const auto flag = [](bool value) { return TDMBase::SQLLiteral(TFieldType::ftBoolean, value); };
    TArticle article(db, *chain.options);
    QStringList articles;
    QStringList nzok;
    QStringList measures;
    const auto store = [&] {
        db.ExecSQL(QStringLiteral("INSERT INTO ARTICLE (ID, PRODUCER_ID, NAME, CYR_NAME, GENERICA, ATC_CODE, "
                                  "ACTIVE_QUANTITY, IS_DRUG) VALUES ") + articles.join(QLatin1Char(',')));
        db.ExecSQL(QStringLiteral("INSERT INTO ARTICLE_NZOK (ID, NZOK_CODE, QUANTITY_PER_PACK, IS_FREE, REINBURSEMENT, "
                                  "IS_FULLY_PAID, IS_DIVISIBLE, PRODUCT_GROUP_ID, MEDICAL_ARTICLE_TYPE_ID, NZOK_GROUP, "
                                  "IS_ACTIVE) VALUES ") + nzok.join(QLatin1Char(',')));
        db.ExecSQL(QStringLiteral("INSERT INTO MEASURE (ARTICLE_ID, MEASURE_NAME_ID, FACTOR, IS_ATOMIC) VALUES ")
                   + measures.join(QLatin1Char(',')));
        articles.clear();
        nzok.clear();
        measures.clear();
    };
    for (int i = 0; i < count; ++i) {
        article.Clear();
        article.LoadFromNZOKRecord(DrugRecord(i, false, false));
        const QString id = QString::number(i + 1);
        articles << QLatin1Char('(') + id + QLatin1Char(',') + QString::number(producers.value(article.ActualizationProducerName))
                        + QLatin1Char(',') + text(article.Text(afANAME)) + QLatin1Char(',') + text(article.Text(afCYR_NAME))
                        + QLatin1Char(',') + text(article.Text(afGENERICA)) + QLatin1Char(',') + text(article.Text(afATC_CODE))
                        + QLatin1Char(',') + text(article.Text(afACTIVE_QUANTITY)) + QLatin1Char(',')
                        + flag(article.Flag(afIS_DRUG)) + QLatin1Char(')');
        nzok << QLatin1Char('(') + id + QLatin1Char(',') + text(article.Text(afNZOK_CODE)) + QLatin1Char(',')
                    + QString::number(article.Int(afQUANTITY_PER_PACK)) + QLatin1Char(',') + flag(article.Flag(afIS_FREE))
                    + QLatin1Char(',') + FloatToSQL(article.Double(afREINBURSEMENT)) + QLatin1Char(',')
                    + flag(article.Flag(afIS_FULLY_PAID)) + QLatin1Char(',') + flag(article.Flag(afIS_DIVISIBLE))
                    + QLatin1Char(',') + QString::number(article.Int(afPRODUCT_GROUP_ID)) + QLatin1Char(',')
                    + QString::number(article.Int(afMEDICAL_ARTICLE_TYPE_ID)) + QLatin1Char(',')
                    + QString::number(article.Int(afNZOK_GROUP)) + QStringLiteral(",'T')");
        measures << QLatin1Char('(') + id + QLatin1Char(',') + QString::number(measureNames.value(QStringLiteral("Опаковка")))
                        + QStringLiteral(",1,'F')")
                 << QLatin1Char('(') + id + QLatin1Char(',')
                        + QString::number(measureNames.value(article.ActualizationMeasureName)) + QLatin1Char(',')
                        + QString::number(article.Int(afQUANTITY_PER_PACK)) + QStringLiteral(",'T')");
        if (articles.size() == 1000)
            store();
    }
    if (!articles.isEmpty())
        store();
}

// The resident memory of the process now, in MiB.
double ResidentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return pages.size() > 1 ? pages.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

struct Figures
{
    double seconds = 0;
    qint64 roundTrips = 0;
    int requests = 0;
};

// Raises again, alone, every request after `after` up to `last`: the scripts
// of the system operations, the article, producer and measure-name copies.
// Only the raising itself is timed and counted.
Figures RaiseAgain(Chain &chain, int after, int last)
{
    QSqlQuery q = chain.db->OpenQuery(
        QStringLiteral("SELECT ID, NOM_ID, ACTION_ID FROM ACTION_REQUEST WHERE ID > %1 AND ID <= %2 ORDER BY ID")
            .arg(after)
            .arg(last));
    QList<std::tuple<int, int, int>> requests;
    while (q.next())
        requests << std::tuple{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()};
    Figures figures;
    QString error;
    for (const auto &[id, kind, action] : requests) {
        std::unique_ptr<TNomenclatureObject> object;
        if (kind == 6) {
            auto pack = std::make_unique<TSQLDataPack>(*chain.db, *chain.options);
            pack->SQLFB = LoadTextLines(pack->FirebirdScriptFile(id));
            pack->SQLMy = LoadTextLines(pack->MySQLScriptFile(id));
            pack->SetID(0);
            object = std::move(pack);
        } else if (kind == 1) {
            object = std::make_unique<TArticle>(*chain.db, *chain.options);
        } else if (kind == 4) {
            object = std::make_unique<TProducer>(*chain.db, *chain.options);
        } else {
            object = std::make_unique<TMeasureName>(*chain.db, *chain.options);
        }
        if (kind != 6)
            object->LoadFromNomUpdateTable(id);
        // An insert is raised as an insert again: the object is saved into the live tables first.
        if (kind != 6 && action == 1) {
            object->SetID(-1);
            object->ActionRequestID = -1;
        }
        const qint64 before = chain.Questions();
        QElapsedTimer timer;
        timer.start();
        TNomenclatureObject::CreateActionRequest(*object, QStringLiteral("again"), 0, error);
        figures.seconds += timer.nsecsElapsed() / 1e9;
        figures.roundTrips += chain.Questions() - before - 1; // the reading itself is counted
        ++figures.requests;
    }
    return figures;
}

// Applies `list` as of `date` and reports it under `phase`; with `alone` its
// requests are raised again alone to compare (the first load, all new, is not).
void Load(benchmark::State &state, Chain &chain, const char *phase, const QByteArray &list, const QDate &date,
          int records, bool alone)
{
    // The snapshot read alone, a per-file cost that grows with the stored drugs.
    QElapsedTimer timer;
    timer.start();
    double snapshotMiB = 0;
    {
        const double before = ResidentMiB();
        TDrugSnapshot snapshot;
        snapshot.Open(*chain.db);
        snapshotMiB = ResidentMiB() - before;
    }
    const double snapshotSeconds = timer.nsecsElapsed() / 1e9;
    const QString file = chain.database->AppDir() + QStringLiteral("/ANEWDRUG-%1.txt").arg(QLatin1String(phase));
    WriteFileBytes(file, list);
    RecordingOperator ui;
    TActualizationNZOK engine(*chain.db, *chain.options, ui);
    const int firstRequest = chain.LastRequest();
    const qint64 before = chain.Questions();
    timer.start();
    engine.UpdateDrugs(file, date);
    const double seconds = timer.nsecsElapsed() / 1e9;
    const qint64 roundTrips = chain.Questions() - before - 1;
    const int lastRequest = chain.LastRequest();
    const double peak = PeakMemoryMiB();
    const Figures again = alone ? RaiseAgain(chain, firstRequest, lastRequest) : Figures{};
    const double own = double(roundTrips - again.roundTrips) / records;
    std::printf("%-9s N=%-6d wall %8.2f s | round trips %7lld (%.4f per record; %.4f per record without the "
                "requests' writes) | requests %5d, alone %7.2f s, %lld round trips (load/alone %.2f) | messages %lld | "
                "peak %.1f MiB | snapshot alone %.2f s, %.1f MiB\n",
                phase, records, seconds, static_cast<long long>(roundTrips), double(roundTrips) / records, own,
                lastRequest - firstRequest, again.seconds, static_cast<long long>(again.roundTrips),
                again.seconds > 0 ? seconds / again.seconds : 0.0, static_cast<long long>(engine.Messages.size()), peak, snapshotSeconds, snapshotMiB);
    std::fflush(stdout);
    const std::string prefix(phase);
    state.counters[prefix + "_s"] = seconds;
    state.counters[prefix + "_trips_per_record"] = own;
    state.counters[prefix + "_requests"] = lastRequest - firstRequest;
    if (alone)
        state.counters[prefix + "_vs_requests_alone"] = seconds / again.seconds;
    state.counters["peak_MiB"] = peak;
}

void BM_DrugList(benchmark::State &state)
{
    if (!Ready(state))
        return;
    const int count = int(state.range(0));
    for (auto _ : state) {
        Chain chain;
        const QByteArray list = DrugList(count, false);
        if (count <= kLoadedFirst)
            Load(state, chain, "first", list, QDate(2011, 3, 1), count, false);
        else
            Seed(chain, count);
        Load(state, chain, "unchanged", list, QDate(2011, 3, 15), count, true);
        Load(state, chain, "changed", DrugList(count, true), QDate(2011, 4, 1), count + count / 100, true);
    }
}

} // namespace

BENCHMARK(BM_DrugList)->Arg(1000)->Arg(10000)->Arg(20000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
