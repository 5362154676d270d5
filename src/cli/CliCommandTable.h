#pragma once

#include "CliCommands.h"

#include <QList>
#include <QString>

// An option of a command: a switch when `value` is empty, else it takes one
// value ("--select 3" or "--select=3").
struct CliOption
{
    QString name;  // "--select"
    QString value; // the value's placeholder in the help ("i,j,..."), empty for a switch
    QString help;
};

// A command of kcentral-cli. Adding one: write its Run function in a file of
// its own, declare it in CliCommands.h and add one entry to the table in
// CliCommandTable.cpp; the parser, the usage line and "--help" follow from it.
struct CliCommand
{
    static constexpr int kAnyCount = -1;

    QString name;
    QString synopsis; // what follows the name in the usage line
    QString summary;  // one line for the list of commands
    QString help;     // what the command does, for "--help"
    QList<CliOption> options;
    int minArgs = 0;
    int maxArgs = 0; // kAnyCount: no upper bound
    int (*run)(const CliContext &) = nullptr;
};

// Every command, in the order of the list of commands.
const QList<CliCommand> &CliCommandTable();
const CliCommand *FindCliCommand(const QString &name);

// The options every command takes, before or after the command name.
const QList<CliOption> &CliGlobalOptions();
