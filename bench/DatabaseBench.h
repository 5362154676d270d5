#pragma once

#include "TestDatabase.h"
#include "db/DMBase.h"
#include "foundation/AppOptions.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

// Benchmarks on the real database need a Qt application (for the SQL driver)
// and the test server's settings.

inline void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "kcbench";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        static QCoreApplication app(argc, argv);
}

// Whether the test server is there to measure on; skips the benchmark when not.
inline bool Ready(benchmark::State &state)
{
    EnsureApplication();
    const QString missing = TestDatabase::MissingServerReason();
    if (!missing.isEmpty())
        state.SkipWithError(missing.toStdString().c_str());
    return missing.isEmpty();
}

// The statements the session of `db` has sent so far, this reading included.
inline qint64 SessionQuestions(TDMBase &db)
{
    QSqlQuery q = db.OpenQuery(QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'"));
    return q.next() ? q.value(1).toLongLong() : 0;
}

// The peak resident memory of the process, in MiB.
inline double PeakMemoryMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// A fresh central database with `pharmacies` pharmacies, a connection, and
// options whose script folder lies in the database's program folder.
struct BenchChain
{
    explicit BenchChain(int pharmacies)
    {
        database = std::make_unique<TestDatabase>();
        db = database->Connect();
        QStringList rows;
        for (int i = 1; i <= pharmacies; ++i)
            rows << QStringLiteral("(%1, 'Аптека %1')").arg(i);
        db->ExecSQL(QStringLiteral("INSERT INTO PHARMACY (ID, NAME) VALUES ") + rows.join(QLatin1Char(',')));
        options = database->MakeOptions(QStringLiteral("SQLCmdFilesFolder=%1/scripts\r\n").arg(database->AppDir()));
    }
    ~BenchChain() { options.reset(); } // writes its INI while the program folder is still there
    BenchChain(const BenchChain &) = delete;
    BenchChain &operator=(const BenchChain &) = delete;

    qint64 Questions() { return SessionQuestions(*db); }

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<TDMBase> db;
    std::unique_ptr<TOptions> options;
};
