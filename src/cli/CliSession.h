#pragma once

#include "CliCommands.h"
#include "CliPrint.h"
#include "db/DMBase.h"
#include "foundation/AppOptions.h"
#include "foundation/ConsoleOperator.h"
#include "foundation/ServicesData.h"

#include <cstdio>
#include <memory>

// What a database subcommand of the console front end needs: the
// configuration (written back at the end), the daily log, the console
// operator interface and the connection.
struct CliSession
{
    explicit CliSession(const CliContext &context);
    ~CliSession();
    CliSession(const CliSession &) = delete;
    CliSession &operator=(const CliSession &) = delete;

    // Connects; on failure prints the connection error and answers false.
    bool Connect();

    std::unique_ptr<TOptions> options;
    TServicesData servicesData;
    TConsoleOperator ui;
    std::unique_ptr<TDMBase> db;
};
