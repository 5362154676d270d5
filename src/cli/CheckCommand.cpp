#include "CliCommands.h"

#include "CliSession.h"
#include "history/HistoryMetadata.h"

#include <cstdio>

int RunCheckCommand(const CliContext &context)
{
    CliSession session(context);
    if (!session.Connect())
        return 2;
    EnsureHistoryMetadata(*session.db, session.ui);
    std::puts("OK");
    return 0;
}
