/*
 * Reads the global options ahead of the command word, picks the command by that word from a fixed
 * table and runs it with the remaining arguments. An EKCentralError that leaves a command is
 * printed on stderr and gives exit code 1. Every usage error here prints the usage text and
 * returns 64.
 */
#include "CliCommands.h"
#include "foundation/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <functional>
#include <map>

namespace {

void PrintUsage()
{
    // The usage text goes to stderr, as every usage error here returns 64.
    std::fputs("usage: kcentral-cli [--config FILE] [--yes] COMMAND [ARGS]\n"
               "commands:\n"
               "  check                         connect, ensure the history metadata, print OK\n"
               "  protocol dump FILE            print a stored protocol record\n"
               "  protocol sample CLASS FILE    write a protocol record with sample values\n"
               "  scan FOLDER                   list the update files of FOLDER in apply order\n"
               "  apply FOLDER [--select i,j] [--force]  apply the new files of FOLDER (or the given positions)\n"
               "  apply-file FILE               apply one update file of the kind its name tells\n"
               "    apply and apply-file take --dry-run (apply, keep nothing, print what it would raise)\n"
               "    and --format text|json (the summary's form)\n"
               "  pack CONTAINER FILE...        write the files into a container of the update server\n"
               "  unpack CONTAINER FOLDER       extract a container of the update server into FOLDER\n"
               "  fetch [--apply]               download the update server's new files (and apply them)\n"
               "  env get NAME [DEFAULT]        print a central environment variable\n"
               "  env set NAME VALUE            store a central environment variable\n"
               "  sql-send --mysql FILE --firebird FILE [--dest ID] [--remark TEXT]\n"
               "  sql-send --csf FILE [--remark TEXT]\n"
               "                                raise a system operation with the two scripts\n"
               "  sql-pack --mysql FILE --firebird FILE --dest ID OUT.csf\n"
               "                                write the two scripts into a dual-SQL file\n"
               "  history periods               list the recorded NZOK history periods\n"
               "  history list FOLDER           list the history data files of FOLDER with their periods and marks\n"
               "  history apply FILE...         apply history data files; exit 1 when any ended with errors\n"
               "  history fetch [--apply]       download the history data files not yet applied (and apply them)\n"
               "  verify-scripts --firebird DB.fdb [--from ID]\n"
               "                                run the pending pharmacy scripts on a copy of DB.fdb\n"
               "  requests [--pending] [--pharmacy ID] [--since DATE] [--format text|json]\n"
               "                                the requests and how far the chain delivered them\n"
               "  requests show ID              one request's two scripts or its object copy\n",
               stderr);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The first argument, the program itself, is dropped.
    QStringList args = app.arguments().mid(1);
    CliContext context;
    // Only options before the command word are global; options after it stay in context.args for
    // the command. An unknown leading option, or --config with no value, ends with the usage text.
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--yes")) {
            context.assumeYes = true;
        } else if (option == QLatin1String("--config") && !args.isEmpty()) {
            // The configuration path is made absolute and cleaned against the working directory at
            // start.
            context.configFile = QDir::cleanPath(QFileInfo(args.takeFirst()).absoluteFilePath());
        } else {
            PrintUsage();
            return 64;
        }
    }
    // Options with no command word after them also end with the usage text.
    if (args.isEmpty()) {
        PrintUsage();
        return 64;
    }
    // Commands are keyed by their exact word, so "apply" and "apply-file" are separate entries and
    // no prefix is matched.
    const std::map<QString, std::function<int(const CliContext &)>> commands = {
        {QStringLiteral("check"), RunCheckCommand},
        {QStringLiteral("protocol"), RunProtocolCommand},
        {QStringLiteral("scan"), RunScanCommand},
        {QStringLiteral("apply-file"), RunApplyFileCommand},
        {QStringLiteral("apply"), RunApplyCommand},
        {QStringLiteral("pack"), RunPackCommand},
        {QStringLiteral("unpack"), RunUnpackCommand},
        {QStringLiteral("fetch"), RunFetchCommand},
        {QStringLiteral("env"), RunEnvCommand},
        {QStringLiteral("sql-send"), RunSqlSendCommand},
        {QStringLiteral("sql-pack"), RunSqlPackCommand},
        {QStringLiteral("history"), RunHistoryCommand},
        {QStringLiteral("verify-scripts"), RunVerifyScriptsCommand},
        {QStringLiteral("requests"), RunRequestsCommand},
    };
    // takeFirst removes the command word, so context.args holds only that command's arguments.
    const auto command = commands.find(args.takeFirst());
    if (command == commands.end()) {
        PrintUsage();
        return 64;
    }
    context.args = args;
    try {
        // The command's return value becomes the exit code.
        return command->second(context);
    } catch (const EKCentralError &e) {
        // This catches only EKCentralError, such as the script-file and destination errors the sql
        // commands throw.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
