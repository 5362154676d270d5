#include "CliCommands.h"

#include "foundation/Errors.h"
#include "protocol/ComponentStreaming.h"
#include "protocol/ProtocolRegistry.h"
#include "protocol/RecordDump.h"
#include "protocol/RecordSample.h"

#include <QFile>

#include <cstdio>

// "protocol dump FILE": lists a stored protocol record.
// "protocol sample CLASS FILE": writes a record of CLASS with sample values.
namespace {

void PrintLine(const QString &text, std::FILE *stream = stdout)
{
    std::fputs(text.toUtf8().append('\n').constData(), stream);
}

int Usage()
{
    PrintLine(QStringLiteral("usage: kcentral-cli protocol dump FILE\n"
                             "       kcentral-cli protocol sample CLASS FILE\n"
                             "classes:"),
              stderr);
    for (const TComponentClass *type : ProtocolClasses())
        PrintLine(QStringLiteral("  ") + QString::fromLatin1(type->name), stderr);
    return 64;
}

QByteArray ReadFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EKCentralError(QStringLiteral("Файлът %1 не може да бъде отворен: %2").arg(fileName, file.errorString()));
    return file.readAll();
}

void WriteFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw EKCentralError(QStringLiteral("Файлът %1 не може да бъде записан: %2").arg(fileName, file.errorString()));
}

int Dump(const QString &fileName)
{
    const std::unique_ptr<TStreamableComponent> record = ReadComponent(ReadFile(fileName));
    for (const QString &line : DescribeComponent(*record))
        PrintLine(line);
    return 0;
}

int Sample(const QString &className, const QString &fileName)
{
    const TComponentClass *type = FindProtocolClass(className.toLatin1());
    if (!type) {
        PrintLine(QStringLiteral("Класът %1 не е регистриран.").arg(className), stderr);
        return Usage();
    }
    WriteFile(fileName, WriteComponent(*MakeSampleRecord(*type)));
    return 0;
}

} // namespace

int RunProtocolCommand(const CliContext &context)
{
    const QStringList &args = context.args;
    try {
        if (args.size() == 2 && args.at(0) == QLatin1String("dump"))
            return Dump(args.at(1));
        if (args.size() == 3 && args.at(0) == QLatin1String("sample"))
            return Sample(args.at(1), args.at(2));
    } catch (const EKCentralError &error) {
        PrintLine(error.message(), stderr);
        return 1;
    }
    return Usage();
}
