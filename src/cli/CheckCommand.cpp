/*
 * Connects to the central database, prints OK when that succeeds, and otherwise answers the
 * no-database exit code.
 */
#include "CliCommands.h"

#include "CliSession.h"

#include <cstdio>

int RunCheckCommand(const CliContext &context)
{
    CliSession session(context);
    if (!session.Connect())
        return kExitNoDatabase;
    PrintLine(stdout, QStringLiteral("OK"));
    return kExitDone;
}
