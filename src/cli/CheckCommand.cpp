#include "CliCommands.h"

#include <cstdio>

int RunCheckCommand(const CliContext &)
{
    std::fputs("Командата check още не е налична.\n", stderr);
    return 2;
}
