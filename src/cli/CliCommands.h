#pragma once

#include <QStringList>

class TOptions;

// Each subcommand of kcentral-cli: its arguments after the subcommand name;
// answers the process exit code.
struct CliContext
{
    QStringList args;        // arguments after the subcommand
    bool assumeYes = false;  // "--yes": confirmations answer Yes
    QString configFile;      // "--config FILE", empty for the INI beside the executable
    bool operatorToErrors = false; // boxes and progress go to the error stream (the output is a document)
};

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
