#include "CliCommands.h"

#include "CliSession.h"
#include "ConsoleProgressInfo.h"
#include "foundation/XmlTags.h"
#include "history/HistoryApply.h"
#include "history/HistoryFetch.h"
#include "history/HistoryFileList.h"
#include "history/HistoryMetadata.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlQuery>

#include <cstdio>

// "history periods | list FOLDER | apply FILE... | fetch [--apply]": the
// history manager window's lists, its apply and its download from the update
// server without a window.
namespace {

int Usage()
{
    std::fputs("usage: kcentral-cli history periods\n"
               "       kcentral-cli history list FOLDER\n"
               "       kcentral-cli history apply FILE...\n"
               "       kcentral-cli history fetch [--apply]\n",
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

void PrintRows(const QList<THistoryFileRow> &rows)
{
    for (const THistoryFileRow &row : rows)
        PrintLine(stdout, QStringLiteral("%1  %2  %3  %4")
                              .arg(row.MustApply, XMLDateToStr(row.StartDate), XMLDateToStr(row.EndDate), row.FileName));
}

int PrintFileList(CliSession &session, const QString &folder)
{
    const QStringList names = HistoryDataFileNames(folder);
    if (names.isEmpty()) {
        PrintLine(stderr, QStringLiteral("Директорията не съдържа информация за история на актуализациите!"));
        return 1;
    }
    PrintRows(ReadHistoryFileRows(*session.db, folder, names));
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

// Downloads the data files not yet applied, lists them and, with `apply`,
// applies those still to apply in start-date order. Exit 1 when the list or
// any file could not be fetched, or any apply ended with errors.
int Fetch(CliSession &session, bool apply)
{
    TConsoleProgressInfo progress;
    THistoryFetch fetch(*session.db, progress);
    switch (fetch.Run(QCoreApplication::applicationDirPath())) {
    case THistoryFetchOutcome::ListDownloadFailed:
        PrintLine(stderr, QStringLiteral("Грешка при сваляне на описателен файл!"));
        return 1;
    case THistoryFetchOutcome::NothingToApply:
        PrintLine(stdout, QStringLiteral("Няма неприложени актуализационни данни!"));
        return 0;
    case THistoryFetchOutcome::FilesDownloaded:
        break;
    }
    PrintLine(stdout, fetch.DownloadFolder);
    const QList<THistoryFileRow> rows =
        ReadHistoryFileRows(*session.db, fetch.DownloadFolder, HistoryDataFileNames(fetch.DownloadFolder));
    PrintRows(rows);
    int result = fetch.Failed.isEmpty() ? 0 : 1;
    if (apply) {
        QStringList files;
        for (const THistoryFileRow &row : RowsToApply(rows))
            files << fetch.DownloadFolder + row.FileName;
        if (!files.isEmpty() && ApplyFiles(session, files) != 0)
            result = 1;
    }
    return result;
}

} // namespace

int RunHistoryCommand(const CliContext &context)
{
    const QString action = context.args.value(0);
    const QStringList rest = context.args.mid(1);
    const bool valid = (action == QLatin1String("periods") && rest.isEmpty()) ||
                       (action == QLatin1String("list") && rest.size() == 1) ||
                       (action == QLatin1String("apply") && !rest.isEmpty()) ||
                       (action == QLatin1String("fetch") &&
                        (rest.isEmpty() || rest == QStringList{QStringLiteral("--apply")}));
    if (!valid)
        return Usage();
    CliSession session(context);
    if (!Open(session))
        return 2;
    if (action == QLatin1String("periods"))
        return PrintPeriods(session);
    if (action == QLatin1String("list"))
        return PrintFileList(session, rest.first());
    if (action == QLatin1String("fetch"))
        return Fetch(session, !rest.isEmpty());
    return ApplyFiles(session, rest);
}
