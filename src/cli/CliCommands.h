#pragma once

#include "CliExitCode.h"

#include <QMap>
#include <QString>
#include <QStringList>

struct CliCommand;

// What a command of kcentral-cli gets from the command line; the command
// answers the process exit code (CliExitCode.h).
struct CliContext
{
    QStringList args;               // the positional arguments after the command name
    QMap<QString, QString> options; // the command's options given: name -> value (empty for a switch)
    bool assumeYes = false;         // "--yes": confirmations answer Yes
    QString configFile;             // "--config FILE", empty for the INI beside the executable
    bool operatorToErrors = false;  // boxes and progress go to the error stream (the output is a document)
    bool force = false;             // "--force" of apply and apply-file: a cut list is applied (ConfirmRisky answers Yes)
    const CliCommand *command = nullptr;

    bool Has(const QString &option) const { return options.contains(option); }
    QString Value(const QString &option) const { return options.value(option); }
};

// Prints `problem` and the command's usage line to the error stream; answers kExitWrongUse.
int WrongUse(const CliContext &context, const QString &problem);

int RunCheckCommand(const CliContext &context);
int RunProtocolCommand(const CliContext &context);
int RunScanCommand(const CliContext &context);
int RunApplyFileCommand(const CliContext &context);
int RunApplyCommand(const CliContext &context);
int RunPackCommand(const CliContext &context);
int RunUnpackCommand(const CliContext &context);
int RunFetchCommand(const CliContext &context);
int RunEnvCommand(const CliContext &context);
int RunSqlSendCommand(const CliContext &context);
int RunSqlPackCommand(const CliContext &context);
int RunHistoryCommand(const CliContext &context);
int RunVerifyScriptsCommand(const CliContext &context);
int RunRequestsCommand(const CliContext &context);
