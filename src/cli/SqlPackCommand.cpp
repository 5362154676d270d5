#include "CliCommands.h"

#include "CliSession.h"
#include "SqlScriptArgs.h"
#include "foundation/PrintfFormat.h"
#include "sqleditor/DualSQLFile.h"

#include <cstdio>

// "sql-pack": writes two script files and a destination into a dual-SQL file
// as the SQL editor's save does; an existing file is replaced only with "--yes".
int RunSqlPackCommand(const CliContext &context)
{
    const SqlScriptArgs args(context);
    if (args.mySQLFile.isEmpty() || args.firebirdFile.isEmpty() || args.dest.isEmpty())
        return WrongUse(context, QStringLiteral("Посочете „--mysql“, „--firebird“ и „--dest“."));
    CliSession session(context);
    const QStringList mySQL = ReadScriptFile(args.mySQLFile);
    const QStringList firebird = ReadScriptFile(args.firebirdFile);
    if (!session.Connect())
        return kExitNoDatabase;
    if (!SaveDualSQLFile(session.ui, args.plain, mySQL, DestinationKey(*session.db, args.dest), firebird)) {
        PrintLine(stderr, FormatPrintf(QStringLiteral("Файлът %s не е записан."), {args.plain}));
        return kExitFailed;
    }
    PrintLine(stdout, FormatPrintf(QStringLiteral("Записан е файл %s"), {args.plain}));
    return kExitDone;
}
