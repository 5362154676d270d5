/*
 * Gathers the system-operation options and provides the two helpers the sql commands share:
 * reading a script file's lines in the encoding its bytes show, and turning a typed destination
 * into a key of the chain. Both helpers throw EKCentralError, which main turns into exit code 1.
 */
#include "SqlScriptArgs.h"

#include "CliCommands.h"
#include "CliPrint.h"
#include "foundation/Cp1251.h"
#include "foundation/Errors.h"
#include "foundation/PrintfFormat.h"
#include "foundation/TextLinesFile.h"
#include "foundation/Utf8Text.h"
#include "sqleditor/PharmacyDestinations.h"

#include <QFile>
#include <QFileInfo>

// Each option comes through Value, and plain is the first positional argument, empty through
// value(0) when there is none.
SqlScriptArgs::SqlScriptArgs(const CliContext &context)
    : mySQLFile(context.Value(QStringLiteral("--mysql"))), firebirdFile(context.Value(QStringLiteral("--firebird"))),
      csfFile(context.Value(QStringLiteral("--csf"))), dest(context.Value(QStringLiteral("--dest"))),
      remark(context.Value(QStringLiteral("--remark"))), plain(context.args.value(0))
{}

QStringList ReadScriptFile(const QString &fileName)
{
    // Existence is checked before opening, so a missing file gets its own message rather than the
    // read error.
    if (!QFileInfo(fileName).isFile())
        throw EKCentralError(FormatPrintf(QStringLiteral("Избраният файл %s не съществува!"), {fileName}));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EKCentralError(QStringLiteral("Грешка при четенето на файла „%1“: %2").arg(fileName, file.errorString()));
    QByteArray bytes = file.readAll();
    // Bytes that are not UTF-8 text are decoded as Windows-1251.
    if (!IsUtf8Text(bytes))
        return SplitTextLines(Cp1251::decode(bytes));
    // A script written in UTF-8 (as most editors of this machine write it):
    // read as such, so its Cyrillic text reaches the pharmacies as typed.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // The notice goes to stderr, so stdout keeps only the command's own result.
    PrintLine(stderr, QStringLiteral("Файлът %1 е в кодировка UTF-8 и е прочетен като UTF-8.").arg(fileName));
    return SplitTextLines(QString::fromUtf8(bytes));
}

int DestinationKey(TDMBase &db, const QString &dest)
{
    // Keys are compared as decimal text: "7" matches key 7, but "07" matches none and is refused.
    for (const TPharmacyDestination &destination : ReadPharmacyDestinations(db))
        if (QString::number(destination.Key) == dest)
            return destination.Key;
    throw EKCentralError(FormatPrintf(QStringLiteral("Няма аптека с номер \"%s\"! Посочете 0 (всички аптеки) или номер "
                                                     "на аптека от веригата."),
                                      {dest}));
}
