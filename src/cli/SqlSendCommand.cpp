/*
 * Raises a system operation: it checks the argument form, reads the scripts from two files or from
 * one dual-SQL file, refuses an empty request, then connects, resolves the destination and prints
 * the request's number. Files are read before the connection, so a bad file fails without touching
 * the database.
 */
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
    const SqlScriptArgs args(context);
    // Without --csf both --mysql and --firebird are needed and --dest is optional; with --csf none
    // of those three may be given.
    if (args.csfFile.isEmpty() ? args.mySQLFile.isEmpty() || args.firebirdFile.isEmpty()
                               : !args.mySQLFile.isEmpty() || !args.firebirdFile.isEmpty() || !args.dest.isEmpty())
        return WrongUse(context, QStringLiteral("Посочете „--mysql“ и „--firebird“ или само „--csf“ (с него – без "
                                                "„--dest“: получателят е във файла)."));
    CliSession session(context);
    QStringList mySQL;
    QStringList firebird;
    // The destination defaults to "0", every pharmacy; a dual-SQL file that carries a destination
    // overrides it.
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
    // Only a request with both scripts empty is refused; one empty script is allowed.
    if (mySQL.isEmpty() && firebird.isEmpty()) {
        PrintLine(stderr, EmptyRequestText());
        return kExitFailed;
    }
    if (!session.Connect())
        return kExitNoDatabase;
    const int number =
        RaiseSystemOperation(*session.db, *session.options, firebird, mySQL, args.remark, DestinationKey(*session.db, dest));
    // A number of zero or below means the request was not raised.
    if (number <= 0) {
        PrintLine(stderr, RequestFailedText());
        return kExitFailed;
    }
    PrintLine(stdout, RequestRaisedText(number));
    return kExitDone;
}
