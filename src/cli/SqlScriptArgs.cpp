#include "SqlScriptArgs.h"

#include "foundation/Errors.h"
#include "foundation/PrintfFormat.h"
#include "foundation/TextLinesFile.h"
#include "sqleditor/PharmacyDestinations.h"

#include <QFileInfo>

#include <map>

bool SqlScriptArgs::Parse(const QStringList &args)
{
    const std::map<QString, QString *> options = {
        {QStringLiteral("--mysql"), &mySQLFile}, {QStringLiteral("--firebird"), &firebirdFile},
        {QStringLiteral("--csf"), &csfFile},     {QStringLiteral("--dest"), &dest},
        {QStringLiteral("--remark"), &remark},
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const auto option = options.find(arg);
        if (option != options.end()) {
            if (++i == args.size())
                return false;
            *option->second = args.at(i);
        } else if (arg.startsWith(QLatin1String("--")) || !plain.isEmpty()) {
            return false;
        } else {
            plain = arg;
        }
    }
    return true;
}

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
