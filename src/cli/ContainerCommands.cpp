#include "CliCommands.h"

#include "foundation/Container.h"
#include "foundation/ContainerWriter.h"

#include <cstdio>

// "pack CONTAINER FILE...": writes the files, each under its name without
// folder, into a new container of the update server. "unpack CONTAINER
// FOLDER": writes every entry of a container as a file of FOLDER. Errors go
// to stderr with exit code 1 (through main).

int RunPackCommand(const CliContext &context)
{
    if (context.args.size() < 2) {
        std::fputs("usage: kcentral-cli pack CONTAINER FILE...\n", stderr);
        return 64;
    }
    WriteContainer(context.args.first(), context.args.mid(1));
    return 0;
}

int RunUnpackCommand(const CliContext &context)
{
    if (context.args.size() != 2) {
        std::fputs("usage: kcentral-cli unpack CONTAINER FOLDER\n", stderr);
        return 64;
    }
    ExtractContainer(context.args.at(0), context.args.at(1));
    return 0;
}
