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
    SqlScriptArgs args;
    if (!args.Parse(context.args) || args.mySQLFile.isEmpty() || args.firebirdFile.isEmpty() || args.dest.isEmpty() ||
        args.plain.isEmpty() || !args.csfFile.isEmpty() || !args.remark.isEmpty()) {
        std::fputs("usage: kcentral-cli sql-pack --mysql FILE --firebird FILE --dest ID OUT.csf\n", stderr);
        return 64;
    }
    CliSession session(context);
    const QStringList mySQL = ReadScriptFile(args.mySQLFile);
    const QStringList firebird = ReadScriptFile(args.firebirdFile);
    if (!session.Connect())
        return 2;
    if (!SaveDualSQLFile(session.ui, args.plain, mySQL, DestinationKey(*session.db, args.dest), firebird)) {
        PrintLine(stderr, FormatPrintf(QStringLiteral("Файлът %s не е записан."), {args.plain}));
        return 1;
    }
    PrintLine(stdout, FormatPrintf(QStringLiteral("Записан е файл %s"), {args.plain}));
    return 0;
}
