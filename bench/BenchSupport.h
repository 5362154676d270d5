#pragma once

#include "TestDatabase.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

// The Qt application the database drivers need, made once.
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
