#include "CliCommands.h"

#include <cstdio>

int RunProtocolCommand(const CliContext &)
{
    std::fputs("Командата protocol още не е налична.\n", stderr);
    return 2;
}
