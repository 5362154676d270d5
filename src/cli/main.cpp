#include "CliArguments.h"
#include "CliCommandTable.h"
#include "CliHelp.h"
#include "CliPrint.h"
#include "foundation/Errors.h"
#include "foundation/VersionOption.h"

#include <QCoreApplication>

int WrongUse(const CliContext &context, const QString &problem)
{
    PrintLine(stderr, problem);
    if (context.command)
        PrintLine(stderr, CliUsageLine(*context.command) + QStringLiteral("\nПодробности: kcentral-cli ") +
                              context.command->name + QStringLiteral(" --help"));
    return kExitWrongUse;
}

int main(int argc, char **argv)
{
    if (PrintVersionWhenAsked(argc, argv, "kcentral-cli"))
        return 0;
    QCoreApplication app(argc, argv);
    const CliArguments parsed = ParseCliArguments(app.arguments().mid(1));
    if (parsed.help) {
        std::fputs((parsed.command ? CliCommandHelp(*parsed.command) : CliGeneralHelp()).toUtf8().constData(), stdout);
        return kExitDone;
    }
    if (!parsed.error.isEmpty()) {
        if (parsed.command)
            return WrongUse(parsed.context, parsed.error);
        PrintLine(stderr, parsed.error + QLatin1Char('\n'));
        std::fputs(CliGeneralHelp().toUtf8().constData(), stderr);
        return kExitWrongUse;
    }
    try {
        return parsed.command->run(parsed.context);
    } catch (const EKCentralError &e) {
        PrintLine(stderr, e.message());
        return kExitFailed;
    }
}
