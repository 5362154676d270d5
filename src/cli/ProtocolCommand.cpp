/*
 * Reads or writes stored protocol records. "dump" reads the file's bytes, ReadComponent turns them
 * into a record and DescribeComponent's lines are printed; "sample" finds a registered class by
 * its Latin-1 name, builds a sample record and writes its streamed bytes. File errors are thrown
 * as EKCentralError and caught in RunProtocolCommand, which prints the message and gives exit code
 * 1.
 */
#include "CliCommands.h"
#include "CliPrint.h"

#include "foundation/Errors.h"
#include "foundation/SystemErrorText.h"
#include "protocol/ComponentStreaming.h"
#include "protocol/ProtocolRegistry.h"
#include "protocol/RecordDump.h"
#include "protocol/RecordSample.h"

#include <QFile>

#include <cstdio>

// "protocol dump FILE": lists a stored protocol record.
// "protocol sample CLASS FILE": writes a record of CLASS with sample values.
namespace {

// The registered class names are printed before the wrong-use message, both for a wrong argument
// form and for an unknown class.
int Usage(const CliContext &context, const QString &problem)
{
    QString classes = QStringLiteral("Класове:");
    for (const TComponentClass *type : ProtocolClasses())
        classes += QStringLiteral("\n  ") + QString::fromLatin1(type->name);
    PrintLine(stderr, classes);
    return WrongUse(context, problem);
}

QByteArray ReadFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EKCentralError(QStringLiteral("Файлът %1 не може да бъде отворен: %2").arg(fileName, BulgarianSystemError(file.errorString())));
    return file.readAll();
}

void WriteFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    // Truncate replaces an existing file; a write shorter than the record also counts as failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw EKCentralError(QStringLiteral("Файлът %1 не може да бъде записан: %2").arg(fileName, BulgarianSystemError(file.errorString())));
}

int Dump(const QString &fileName)
{
    const std::unique_ptr<TStreamableComponent> record = ReadComponent(ReadFile(fileName));
    for (const QString &line : DescribeComponent(*record))
        PrintLine(stdout, line);
    return kExitDone;
}

int Sample(const CliContext &context, const QString &className, const QString &fileName)
{
    const TComponentClass *type = FindProtocolClass(className.toLatin1());
    // An unknown class writes nothing and ends through Usage, not through the error path.
    if (!type)
        return Usage(context, QStringLiteral("Класът %1 не е регистриран.").arg(className));
    WriteFile(fileName, WriteComponent(*MakeSampleRecord(*type)));
    return kExitDone;
}

} // namespace

int RunProtocolCommand(const CliContext &context)
{
    const QStringList &args = context.args;
    // Only the two accepted forms run inside the try; any other form falls through to Usage below.
    try {
        if (args.size() == 2 && args.at(0) == QLatin1String("dump"))
            return Dump(args.at(1));
        if (args.size() == 3 && args.at(0) == QLatin1String("sample"))
            return Sample(context, args.at(1), args.at(2));
    } catch (const EKCentralError &error) {
        PrintLine(stderr, error.message());
        return kExitFailed;
    }
    return Usage(context, QStringLiteral("Очаква се „dump ФАЙЛ“ или „sample КЛАС ФАЙЛ“."));
}
