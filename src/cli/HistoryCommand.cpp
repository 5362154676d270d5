#include "CliCommands.h"

#include "CliSession.h"
#include "ConsoleProgressInfo.h"
#include "foundation/XmlTags.h"
#include "history/HistoryApply.h"
#include "history/HistoryFileList.h"
#include "history/HistoryMetadata.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <cstdio>

// "history periods | list FOLDER | apply FILE...": the history manager
// window's lists and its apply without a window.
namespace {

void PrintLine(std::FILE *stream, const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stream);
}

int Usage()
{
    std::fputs("usage: kcentral-cli history periods\n"
               "       kcentral-cli history list FOLDER\n"
               "       kcentral-cli history apply FILE...\n",
               stderr);
    return 64;
}

// Connects and makes the period table when the database lacks it.
bool Open(CliSession &session)
{
    if (!session.Connect())
        return false;
    EnsureHistoryMetadata(*session.db, session.ui);
    return true;
}

int PrintPeriods(CliSession &session)
{
    QSqlQuery query = session.db->OpenQuery(
        QStringLiteral("SELECT ID, START_DATE, END_DATE, LAST_UPDATE_DATE FROM NHIF_PERIOD_CENTRAL ORDER BY START_DATE"));
    int count = 0;
    while (query.next()) {
        ++count;
        PrintLine(stdout, QStringLiteral("%1  %2  %3")
                              .arg(XMLDateToStr(query.value(1).toDate()), XMLDateToStr(query.value(2).toDate()),
                                   query.value(3).toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))));
    }
    PrintLine(stdout, QStringLiteral("Брой периоди: %1").arg(count));
    return 0;
}

int PrintFileList(CliSession &session, const QString &folder)
{
    const QStringList names = HistoryDataFileNames(folder);
    if (names.isEmpty()) {
        PrintLine(stderr, QStringLiteral("Директорията не съдържа информация за история на актуализациите!"));
        return 1;
    }
    for (const THistoryFileRow &row : ReadHistoryFileRows(*session.db, folder, names))
        PrintLine(stdout, QStringLiteral("%1  %2  %3  %4")
                              .arg(row.MustApply, XMLDateToStr(row.StartDate), XMLDateToStr(row.EndDate), row.FileName));
    return 0;
}

int ApplyFiles(CliSession &session, const QStringList &files)
{
    TConsoleProgressInfo progress;
    THistoryApply apply(*session.db, *session.options, session.ui, progress);
    bool failed = false;
    for (const QString &file : files) {
        if (!apply.ApplyHistoryContainer(QFileInfo(file).absoluteFilePath()))
            failed = true;
    }
    return failed ? 1 : 0;
}

} // namespace

int RunHistoryCommand(const CliContext &context)
{
    const QString action = context.args.value(0);
    const QStringList rest = context.args.mid(1);
    const bool valid = (action == QLatin1String("periods") && rest.isEmpty()) ||
                       (action == QLatin1String("list") && rest.size() == 1) ||
                       (action == QLatin1String("apply") && !rest.isEmpty());
    if (!valid)
        return Usage();
    CliSession session(context);
    if (!Open(session))
        return 2;
    if (action == QLatin1String("periods"))
        return PrintPeriods(session);
    if (action == QLatin1String("list"))
        return PrintFileList(session, rest.first());
    return ApplyFiles(session, rest);
}
