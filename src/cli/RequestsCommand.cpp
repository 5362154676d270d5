/*
 * Reports the requests and how far they were delivered, without writing anything. With no
 * positional argument the options build a TRequestFilter, TRequestStatusQuery reads the report and
 * it is printed as text or JSON; "show ID" prints one request's header, then either its object
 * copy or its two scripts. Every option is checked before the connection, so a wrong use never
 * reaches the database.
 */
#include "CliCommands.h"

#include "CliPrint.h"
#include "CliSession.h"
#include "requests/RequestStatus.h"
#include "updates/RunSummary.h"

#include <cstdio>

// "requests [--pending] [--pharmacy ID] [--since DATE] [--limit N] [--format text|json]":
// the requests newest first with their delivery to the pharmacies, then per
// pharmacy how many wait and the oldest of them. "requests show ID": one
// request's two scripts or its object copy. Reads only.
namespace {

// The whole text must parse as an int; "0" passes only with zeroAllowed (used by --limit), and
// "-3" or "abc" never pass.
bool PositiveNumber(const QString &text, int &number, bool zeroAllowed)
{
    bool ok = false;
    number = text.toInt(&ok);
    return ok && (number > 0 || (zeroAllowed && number == 0));
}

// Returns the literals 0 and 1 rather than the named exit codes.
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
    // A request that is not a system operation prints its object copy as a whole; fputs adds no
    // line break of its own.
    if (!detail.systemOperation) {
        std::fputs(detail.CopyText().toUtf8().constData(), stdout);
        return 0;
    }
    // A system operation whose scripts could not be read prints the error on stderr and gives exit
    // 1 without printing any script.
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
    const QStringList &args = context.args;
    // Any positional argument selects the "show" form; it must be exactly "show" and a positive
    // number.
    if (!args.isEmpty()) {
        int id = 0;
        if (args.first() != QLatin1String("show") || args.size() != 2 || !PositiveNumber(args.at(1), id, false))
            return WrongUse(context, QStringLiteral("Очаква се „show НОМЕР“ с номер на заявка."));
        CliSession session(context);
        if (!session.Connect())
            return kExitNoDatabase;
        return ShowRequest(session, id);
    }
    TRequestFilter filter;
    filter.pendingOnly = context.Has(QStringLiteral("--pending"));
    // Each option is read only when present, so an absent one keeps the filter's default.
    if (context.Has(QStringLiteral("--pharmacy"))) {
        const QString value = context.Value(QStringLiteral("--pharmacy"));
        if (!PositiveNumber(value, filter.pharmacyID, false))
            return WrongUse(context, QStringLiteral("Невалиден номер на аптека: %1").arg(value));
    }
    if (context.Has(QStringLiteral("--since"))) {
        const QString value = context.Value(QStringLiteral("--since"));
        // An unparsable date leaves filter.since invalid, which is refused with the two accepted
        // forms in the message.
        filter.since = ParseRequestDate(value);
        if (!filter.since.isValid())
            return WrongUse(context,
                            QStringLiteral("Невалидна дата: %1 (очаква се дд.мм.гггг или гггг-мм-дд)").arg(value));
    }
    if (context.Has(QStringLiteral("--limit"))) {
        const QString value = context.Value(QStringLiteral("--limit"));
        if (!PositiveNumber(value, filter.limit, true))
            return WrongUse(context, QStringLiteral("Невалиден брой: %1").arg(value));
    }
    // Without --format the report is printed as text.
    const QString format = context.Has(QStringLiteral("--format")) ? context.Value(QStringLiteral("--format"))
                                                                   : QStringLiteral("text");
    if (format != QLatin1String("text") && format != QLatin1String("json"))
        return WrongUse(context, QStringLiteral("--format: text или json."));
    CliSession session(context);
    if (!session.Connect())
        return kExitNoDatabase;
    const TRequestStatusReport report = TRequestStatusQuery(*session.db, *session.options).Read(filter);
    // The report is written as UTF-8 and flushed at once, so all of it is out before the exit code
    // is returned.
    std::fputs((format == QLatin1String("json") ? report.Json() : report.Text()).toUtf8().constData(), stdout);
    std::fflush(stdout);
    return kExitDone;
}
