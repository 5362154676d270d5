#include "CliCommands.h"

#include "CliSession.h"
#include "foundation/Cp1251.h"

#include <cstdio>

// "env get NAME [DEFAULT]": prints the central environment variable NAME.
// With DEFAULT a missing variable is stored with it (as the program reads
// its variables); without, a missing variable is an error (exit 1).
// "env set NAME VALUE": stores VALUE. A connection failure gives exit 2.

int RunEnvCommand(const CliContext &context)
{
    const QStringList &args = context.args;
    const bool get = args.size() >= 2 && args.size() <= 3 && args.first() == QLatin1String("get");
    const bool set = args.size() == 3 && args.first() == QLatin1String("set");
    if (!get && !set)
        return WrongUse(context, QStringLiteral("Очаква се „get ИМЕ [ПО_ПОДРАЗБИРАНЕ]“ или „set ИМЕ СТОЙНОСТ“."));
    const QString &name = args.at(1);
    for (const QString &text : args.mid(1)) {
        if (!Cp1251::canEncode(text)) {
            PrintLine(stderr, QStringLiteral("„%1“ съдържа знаци извън кодовата таблица Windows-1251.").arg(text));
            return kExitFailed;
        }
    }
    CliSession session(context);
    if (!session.Connect())
        return kExitNoDatabase;
    if (set) {
        session.db->SetEnvVar(name, args.at(2));
        return kExitDone;
    }
    if (args.size() == 2 && session.db->FindEnvVarID(name) == -1) {
        PrintLine(stderr, QStringLiteral("Няма централна променлива %1.").arg(name));
        return kExitFailed;
    }
    PrintLine(stdout, session.db->GetEnvVar(name, args.value(2)));
    return kExitDone;
}
