#include "CliCommands.h"

#include "CliSession.h"

#include <cstdio>

int RunCheckCommand(const CliContext &context)
{
    CliSession session(context);
    if (!session.Connect())
        return 2;
    std::puts("OK");
    return 0;
}
