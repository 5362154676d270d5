#pragma once

#include "CliCommands.h"

#include <QString>
#include <QStringList>

// The command line read against the command table: the command, its
// positional arguments and options (either may come first; "--" ends the
// options), and the common options "--config", "--yes" and "--help" at any place.
struct CliArguments
{
    const CliCommand *command = nullptr; // null when no known command was named
    CliContext context;
    bool help = false;
    QString error; // why the command line is wrong, empty when it is right
};

CliArguments ParseCliArguments(const QStringList &arguments);
