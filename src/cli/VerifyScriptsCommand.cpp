#include "CliCommands.h"

#include "CliSession.h"
#include "foundation/Errors.h"
#include "pharmacy/ScriptRehearsal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

// "verify-scripts --firebird DB.fdb [--from ID]": a dry rehearsal of the
// pending system-operation requests before they go out. Their pharmacy
// scripts run, in request order, on a private copy of the given pharmacy
// database (the file itself is never changed); the first failing statement
// is printed with Firebird's message and ends the command with exit code 1.
namespace {

int Usage()
{
    std::fputs("usage: kcentral-cli verify-scripts --firebird DB.fdb [--from ID]\n", stderr);
    return 64;
}

} // namespace

int RunVerifyScriptsCommand(const CliContext &context)
{
    QString fileName;
    int fromId = 0;
    for (qsizetype i = 0; i < context.args.size(); i += 2) {
        if (i + 1 >= context.args.size())
            return Usage();
        const QString &option = context.args.at(i);
        bool ok = true;
        if (option == QLatin1String("--firebird"))
            fileName = QFileInfo(context.args.at(i + 1)).absoluteFilePath();
        else if (option == QLatin1String("--from"))
            fromId = context.args.at(i + 1).toInt(&ok);
        else
            ok = false;
        if (!ok)
            return Usage();
    }
    if (fileName.isEmpty())
        return Usage();
    if (!QFileInfo(fileName).isFile()) {
        PrintLine(stderr, QStringLiteral("Базата данни %1 не съществува!").arg(fileName));
        return 1;
    }
    CliSession session(context);
    if (!session.Connect())
        return 2;

    const QList<int> requests = PendingScriptRequests(*session.db, fromId);
    if (requests.isEmpty()) {
        PrintLine(stdout, QStringLiteral("Няма чакащи заявки за системни операции от заявка %1 нататък.").arg(fromId));
        return 0;
    }
    QTemporaryDir copyFolder;
    const QString copy = copyFolder.path() + QStringLiteral("/rehearsal.fdb");
    if (!copyFolder.isValid() || !QFile::copy(fileName, copy) ||
        !QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        !QDir().mkpath(copyFolder.path() + QStringLiteral("/lock"))) {
        PrintLine(stderr, QStringLiteral("Грешка при копирането на базата данни %1!").arg(fileName));
        return 1;
    }
    PrintLine(stdout, QStringLiteral("Проверка на %1 заявки върху копие на %2 (файлът не се променя).")
                          .arg(requests.size())
                          .arg(fileName));
    const TFirebirdDatabase database(copy, copyFolder.path() + QStringLiteral("/lock"));
    const bool succeeded = RehearseScripts(
        *session.db, *session.options, database, requests, [](const TRehearsedRequest &rehearsed) {
            if (rehearsed.systemCommand)
                PrintLine(stdout, QStringLiteral("Заявка %1: системна команда, без скрипт.").arg(rehearsed.request));
            else if (rehearsed.result.Succeeded())
                PrintLine(stdout, QStringLiteral("Заявка %1: %2 оператора - OK")
                                      .arg(rehearsed.request)
                                      .arg(rehearsed.result.statementCount));
            else
                PrintLine(stderr, QStringLiteral("Заявка %1: грешка\n%2")
                                      .arg(rehearsed.request)
                                      .arg(FailureReport(rehearsed.result.failures.first())));
        });
    if (!succeeded)
        return 1;
    PrintLine(stdout, QStringLiteral("OK"));
    return 0;
}
