#include "CliCommands.h"

#include "CliSession.h"
#include "requests/RequestStatus.h"
#include "updates/RunSummary.h"

#include <cstdio>

// "requests [--pending] [--pharmacy ID] [--since DATE] [--limit N] [--format text|json]":
// the requests newest first with their delivery to the pharmacies, then per
// pharmacy how many wait and the oldest of them. "requests show ID": one
// request's two scripts or its object copy. Reads only.
namespace {

int Usage()
{
    std::fputs("usage: kcentral-cli requests [--pending] [--pharmacy ID] [--since DATE] [--limit N] [--format text|json]\n"
               "       kcentral-cli requests show ID\n"
               "  --pending       only requests not yet processed or not yet delivered to every pharmacy\n"
               "                  (with --pharmacy: not yet delivered to that pharmacy)\n"
               "  --pharmacy ID   only requests for pharmacy ID\n"
               "  --since DATE    only requests raised on DATE (dd.mm.yyyy or yyyy-mm-dd) or later\n"
               "  --limit N       the newest N requests (default 500; 0 for all)\n",
               stderr);
    return 64;
}

bool PositiveNumber(const QString &text, int &number, bool zeroAllowed)
{
    bool ok = false;
    number = text.toInt(&ok);
    return ok && (number > 0 || (zeroAllowed && number == 0));
}

int ShowRequest(CliSession &session, int id)
{
    TRequestStatusQuery query(*session.db, *session.options);
    const TRequestDetail detail = query.Detail(id);
    const TRequestRow &row = detail.request;
    PrintLine(stdout, QStringLiteral("Заявка %1 от %2: %3, %4")
                          .arg(row.id)
                          .arg(row.actionDate.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")), NomKindName(row.nomID),
                               ActionName(row.actionID)));
    if (!row.remark.isEmpty())
        PrintLine(stdout, QStringLiteral("Забележка: ") + row.remark);
    if (!row.updateFile.isEmpty())
        PrintLine(stdout, QStringLiteral("Файл: ") + row.updateFile);
    PrintLine(stdout, QStringLiteral("Доставена: %1, чака: %2").arg(row.delivered).arg(row.notDelivered));
    if (!detail.systemOperation) {
        std::fputs(detail.CopyText().toUtf8().constData(), stdout);
        return 0;
    }
    if (!detail.error.isEmpty()) {
        PrintLine(stderr, detail.error);
        return 1;
    }
    PrintLine(stdout, QStringLiteral("-- Скрипт за аптеките (Firebird):"));
    for (const QString &line : detail.firebirdScript)
        PrintLine(stdout, line);
    PrintLine(stdout, QStringLiteral("-- Скрипт за централната база (MySQL):"));
    for (const QString &line : detail.mySQLScript)
        PrintLine(stdout, line);
    return 0;
}

} // namespace

int RunRequestsCommand(const CliContext &context)
{
    QStringList args = context.args;
    if (!args.isEmpty() && args.first() == QLatin1String("show")) {
        int id = 0;
        if (args.size() != 2 || !PositiveNumber(args.at(1), id, false))
            return Usage();
        CliSession session(context);
        if (!session.Connect())
            return 2;
        return ShowRequest(session, id);
    }
    TRequestFilter filter;
    bool json = false;
    while (!args.isEmpty()) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--pending")) {
            filter.pendingOnly = true;
            continue;
        }
        if (args.isEmpty())
            return Usage();
        const QString value = args.takeFirst();
        if (option == QLatin1String("--pharmacy")) {
            if (!PositiveNumber(value, filter.pharmacyID, false)) {
                PrintLine(stderr, QStringLiteral("Невалиден номер на аптека: %1").arg(value));
                return 64;
            }
        } else if (option == QLatin1String("--since")) {
            filter.since = ParseRequestDate(value);
            if (!filter.since.isValid()) {
                PrintLine(stderr, QStringLiteral("Невалидна дата: %1 (очаква се дд.мм.гггг или гггг-мм-дд)").arg(value));
                return 64;
            }
        } else if (option == QLatin1String("--limit")) {
            if (!PositiveNumber(value, filter.limit, true)) {
                PrintLine(stderr, QStringLiteral("Невалиден брой: %1").arg(value));
                return 64;
            }
        } else if (option == QLatin1String("--format") &&
                   (value == QLatin1String("text") || value == QLatin1String("json"))) {
            json = value == QLatin1String("json");
        } else {
            return Usage();
        }
    }
    CliSession session(context);
    if (!session.Connect())
        return 2;
    const TRequestStatusReport report = TRequestStatusQuery(*session.db, *session.options).Read(filter);
    std::fputs((json ? report.Json() : report.Text()).toUtf8().constData(), stdout);
    std::fflush(stdout);
    return 0;
}
