#include "CliCommands.h"
#include "CliPrint.h"

#include "foundation/Container.h"
#include "foundation/ContainerWriter.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

// "pack CONTAINER FILE...": writes the files, each under its name without
// folder, into a new container of the update server. "unpack CONTAINER
// FOLDER": writes every entry of a container as a file of FOLDER, made with
// its parents when missing. Errors go to stderr with exit code 1 (through main).

int RunPackCommand(const CliContext &context)
{
    WriteContainer(context.args.first(), context.args.mid(1));
    return kExitDone;
}

int RunUnpackCommand(const CliContext &context)
{
    const QString &container = context.args.at(0);
    const QString &folder = context.args.at(1);
    if (!QFileInfo(container).isFile()) {
        PrintLine(stderr, QStringLiteral("Файлът %1 не съществува.").arg(container));
        return kExitFailed;
    }
    if (!QDir().mkpath(folder)) {
        PrintLine(stderr, QStringLiteral("Папката %1 не може да бъде създадена.").arg(folder));
        return kExitFailed;
    }
    ExtractContainer(container, folder);
    return kExitDone;
}
