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
// is printed with Firebird's message and ends the command with exit code 1;
// no pending request gives exit code 3.

int RunVerifyScriptsCommand(const CliContext &context)
{
    if (!context.Has(QStringLiteral("--firebird")))
        return WrongUse(context, QStringLiteral("Посочете базата на аптека с „--firebird БАЗА.fdb“."));
    const QString fileName = QFileInfo(context.Value(QStringLiteral("--firebird"))).absoluteFilePath();
    bool ok = true;
    const int fromId = context.Has(QStringLiteral("--from")) ? context.Value(QStringLiteral("--from")).toInt(&ok) : 0;
    if (!ok)
        return WrongUse(context, QStringLiteral("--from: номер на заявка."));
    if (!QFileInfo(fileName).isFile()) {
        PrintLine(stderr, QStringLiteral("Базата данни %1 не съществува!").arg(fileName));
        return kExitFailed;
    }
    CliSession session(context);
    if (!session.Connect())
        return kExitNoDatabase;

    const QList<int> requests = PendingScriptRequests(*session.db, fromId);
    if (requests.isEmpty()) {
        PrintLine(stdout, QStringLiteral("Няма чакащи заявки за системни операции от заявка %1 нататък.").arg(fromId));
        return kExitNothingToDo;
    }
    QTemporaryDir copyFolder;
    const QString copy = copyFolder.path() + QStringLiteral("/rehearsal.fdb");
    if (!copyFolder.isValid() || !QFile::copy(fileName, copy) ||
        !QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        !QDir().mkpath(copyFolder.path() + QStringLiteral("/lock"))) {
        PrintLine(stderr, QStringLiteral("Грешка при копирането на базата данни %1!").arg(fileName));
        return kExitFailed;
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
        return kExitFailed;
    PrintLine(stdout, QStringLiteral("OK"));
    return kExitDone;
}
