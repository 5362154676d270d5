#include "SqlScriptArgs.h"

#include "CliCommands.h"

#include "foundation/Errors.h"
#include "foundation/PrintfFormat.h"
#include "foundation/TextLinesFile.h"
#include "sqleditor/PharmacyDestinations.h"

#include <QFileInfo>


SqlScriptArgs::SqlScriptArgs(const CliContext &context)
    : mySQLFile(context.Value(QStringLiteral("--mysql"))), firebirdFile(context.Value(QStringLiteral("--firebird"))),
      csfFile(context.Value(QStringLiteral("--csf"))), dest(context.Value(QStringLiteral("--dest"))),
      remark(context.Value(QStringLiteral("--remark"))), plain(context.args.value(0))
{}

QStringList ReadScriptFile(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile())
        throw EKCentralError(FormatPrintf(QStringLiteral("Избраният файл %s не съществува!"), {fileName}));
    return LoadTextLines(fileName);
}

int DestinationKey(TDMBase &db, const QString &dest)
{
    for (const TPharmacyDestination &destination : ReadPharmacyDestinations(db))
        if (QString::number(destination.Key) == dest)
            return destination.Key;
    throw EKCentralError(FormatPrintf(QStringLiteral("Няма аптека с номер \"%s\"! Посочете 0 (всички аптеки) или номер "
                                                     "на аптека от веригата."),
                                      {dest}));
}
