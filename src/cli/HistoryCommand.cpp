/*
 * Runs the four "history" sub-commands over one connection made by Open, which also makes sure the
 * period table exists. "periods" reads NHIF_PERIOD_CENTRAL, "list" reads the data files of a
 * folder, "apply" passes each file to one THistoryApply, and "fetch" runs THistoryFetch, lists
 * what lies in its download folder and, with --apply, passes the rows still to apply to the same
 * apply path. Apply and fetch report their progress on stdout through TConsoleProgressInfo.
 */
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
// server without a window. Exit code 3 when there is nothing to list or fetch.
namespace {

// Connects and makes the period table when the database lacks it.
bool Open(CliSession &session)
{
    // A failed connection returns false before the metadata step; the caller turns it into exit
    // code 2.
    if (!session.Connect())
        return false;
    // Runs before every sub-command, so "periods" can query the period table even on a database
    // that never had one.
    EnsureHistoryMetadata(*session.db, session.ui);
    return true;
}

int PrintPeriods(CliSession &session)
{
    // ID is selected but never printed; columns 1 to 3 give start, end and last update, oldest
    // period first.
    QSqlQuery query = session.db->OpenQuery(
        QStringLiteral("SELECT ID, START_DATE, END_DATE, LAST_UPDATE_DATE FROM NHIF_PERIOD_CENTRAL ORDER BY START_DATE"));
    int count = 0;
    while (query.next()) {
        ++count;
        PrintLine(stdout, QStringLiteral("%1  %2  %3")
                              .arg(XMLDateToStr(query.value(1).toDate()), XMLDateToStr(query.value(2).toDate()),
                                   query.value(3).toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))));
    }
    // The count line is printed even for zero periods, and the result is still success, unlike an
    // empty "list".
    PrintLine(stdout, QStringLiteral("Брой периоди: %1").arg(count));
    return kExitDone;
}

void PrintRows(const QList<THistoryFileRow> &rows)
{
    // Each line holds the mark, the start date, the end date and the file name, separated by two
    // spaces.
    for (const THistoryFileRow &row : rows)
        PrintLine(stdout, QStringLiteral("%1  %2  %3  %4")
                              .arg(row.MustApply, XMLDateToStr(row.StartDate), XMLDateToStr(row.EndDate), row.FileName));
}

int PrintFileList(CliSession &session, const QString &folder)
{
    // The folder check comes first, so a missing folder gives exit 1, while an existing folder
    // without data files gives exit 3.
    if (!QFileInfo(folder).isDir()) {
        PrintLine(stderr, QStringLiteral("Папката %1 не съществува.").arg(folder));
        return kExitFailed;
    }
    const QStringList names = HistoryDataFileNames(folder);
    if (names.isEmpty()) {
        PrintLine(stderr, QStringLiteral("Директорията не съдържа информация за история на актуализациите!"));
        return kExitNothingToDo;
    }
    PrintRows(ReadHistoryFileRows(*session.db, folder, names));
    return kExitDone;
}

int ApplyFiles(CliSession &session, const QStringList &files)
{
    // One progress printer and one THistoryApply serve every file, so the log lines of all files
    // go to stdout in file order.
    TConsoleProgressInfo progress;
    THistoryApply apply(*session.db, *session.options, session.ui, progress);
    bool failed = false;
    // Every file is tried even after one fails; any failure makes the result exit 1. Paths are
    // made absolute against the working directory.
    for (const QString &file : files) {
        if (!apply.ApplyHistoryContainer(QFileInfo(file).absoluteFilePath()))
            failed = true;
    }
    return failed ? kExitFailed : kExitDone;
}

// Downloads the data files not yet applied, lists them and, with `apply`,
// applies those still to apply in start-date order. Exit 1 when the list or
// any file could not be fetched, or any apply ended with errors.
int Fetch(CliSession &session, bool apply)
{
    TConsoleProgressInfo progress;
    THistoryFetch fetch(*session.db, progress);
    // Only the FilesDownloaded outcome goes on to listing; the other two return at once with their
    // own message and exit code.
    switch (fetch.Run(QCoreApplication::applicationDirPath())) {
    case THistoryFetchOutcome::ListDownloadFailed:
        PrintLine(stderr, QStringLiteral("Грешка при сваляне на описателен файл!"));
        return kExitFailed;
    case THistoryFetchOutcome::NothingToApply:
        PrintLine(stdout, QStringLiteral("Няма неприложени актуализационни данни!"));
        return kExitNothingToDo;
    case THistoryFetchOutcome::FilesDownloaded:
        break;
    }
    PrintLine(stdout, fetch.DownloadFolder);
    // The rows are read from what lies in the download folder, not from the fetch's own list.
    const QList<THistoryFileRow> rows =
        ReadHistoryFileRows(*session.db, fetch.DownloadFolder, HistoryDataFileNames(fetch.DownloadFolder));
    PrintRows(rows);
    // Files that failed to download make the result exit 1, but they stop neither the listing nor
    // the apply.
    int result = fetch.Failed.isEmpty() ? kExitDone : kExitFailed;
    if (apply) {
        QStringList files;
        for (const THistoryFileRow &row : RowsToApply(rows))
            files << fetch.DownloadFolder + row.FileName;
        // With nothing to apply, ApplyFiles is not called and the download result stands.
        if (!files.isEmpty() && ApplyFiles(session, files) != 0)
            result = kExitFailed;
    }
    return result;
}

} // namespace

int RunHistoryCommand(const CliContext &context)
{
    // With no arguments value(0) gives an empty action, which matches no form and ends in
    // WrongUse.
    const QString action = context.args.value(0);
    const QStringList rest = context.args.mid(1);
    const bool apply = context.Has(QStringLiteral("--apply"));
    // --apply is accepted only with "fetch"; each other action also fixes how many further
    // arguments it takes.
    const bool valid = (action == QLatin1String("periods") && rest.isEmpty() && !apply) ||
                       (action == QLatin1String("list") && rest.size() == 1 && !apply) ||
                       (action == QLatin1String("apply") && !rest.isEmpty() && !apply) ||
                       (action == QLatin1String("fetch") && rest.isEmpty());
    if (!valid)
        return WrongUse(context, QStringLiteral("Очаква се „periods“, „list ПАПКА“, „apply ФАЙЛ...“ или "
                                                "„fetch [--apply]“."));
    // The session is made only after the arguments are known to be valid.
    CliSession session(context);
    if (!Open(session))
        return kExitNoDatabase;
    if (action == QLatin1String("periods"))
        return PrintPeriods(session);
    if (action == QLatin1String("list"))
        return PrintFileList(session, rest.first());
    if (action == QLatin1String("fetch"))
        return Fetch(session, apply);
    // The only valid action left here is "apply".
    return ApplyFiles(session, rest);
}
