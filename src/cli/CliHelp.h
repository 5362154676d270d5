#pragma once

#include <QString>

struct CliCommand;

// "kcentral-cli --help": the usage, the commands, the common options and the exit codes.
QString CliGeneralHelp();
// "kcentral-cli COMMAND --help": its usage line, what it does and its options.
QString CliCommandHelp(const CliCommand &command);
// "Употреба: kcentral-cli NAME SYNOPSIS".
QString CliUsageLine(const CliCommand &command);
