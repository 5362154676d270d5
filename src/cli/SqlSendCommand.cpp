#include "CliCommands.h"

#include "CliSession.h"
#include "SqlScriptArgs.h"
#include "business/SQLDataPack.h"
#include "sqleditor/DualSQLFile.h"
#include "sqleditor/SQLEditorTexts.h"

#include <cstdio>

// "sql-send": raises a system operation as the SQL editor's send does, from
// two script files or a dual-SQL file, and prints the request's number.
int RunSqlSendCommand(const CliContext &context)
{
    SqlScriptArgs args;
    if (!args.Parse(context.args) || !args.plain.isEmpty() ||
        (args.csfFile.isEmpty() ? args.mySQLFile.isEmpty() || args.firebirdFile.isEmpty()
                                : !args.mySQLFile.isEmpty() || !args.firebirdFile.isEmpty() || !args.dest.isEmpty())) {
        std::fputs("usage: kcentral-cli sql-send --mysql FILE --firebird FILE [--dest ID] [--remark TEXT]\n"
                   "       kcentral-cli sql-send --csf FILE [--remark TEXT]\n",
                   stderr);
        return 64;
    }
    CliSession session(context);
    QStringList mySQL;
    QStringList firebird;
    QString dest = args.dest.isEmpty() ? QStringLiteral("0") : args.dest;
    if (!args.csfFile.isEmpty()) {
        const TDualSQLFile file = ReadDualSQLFile(args.csfFile);
        mySQL = file.MySQL;
        firebird = file.Firebird;
        if (file.HasDestination)
            dest = file.DestinationText;
    } else {
        mySQL = ReadScriptFile(args.mySQLFile);
        firebird = ReadScriptFile(args.firebirdFile);
    }
    if (mySQL.isEmpty() && firebird.isEmpty()) {
        PrintLine(stderr, EmptyRequestText());
        return 1;
    }
    if (!session.Connect())
        return 2;
    const int number =
        RaiseSystemOperation(*session.db, *session.options, firebird, mySQL, args.remark, DestinationKey(*session.db, dest));
    if (number <= 0) {
        PrintLine(stderr, RequestFailedText());
        return 1;
    }
    PrintLine(stdout, RequestRaisedText(number));
    return 0;
}
