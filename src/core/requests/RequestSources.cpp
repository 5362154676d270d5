/*
 * Links the requests raised by central update runs to the update file each came from. Name takes
 * the rows whose remark starts with "акт" and scans the updates folder for run folders whose name
 * stamp falls in a window around those rows' dates. It reads each such run through ReadRunRecord,
 * from process_info.log and summary.txt. For each run that spans one of those dates, Match reads
 * the requests raised between the run's begin and end and hands them, in ID order, to the
 * summary's files one block at a time. The resulting ID-to-file map then fills updateFile of the
 * matching rows.
 */
#include "RequestSources.h"

#include "db/DMBase.h"
#include "foundation/FileUtils.h"
#include "foundation/TextLinesFile.h"
#include "updates/RunSummary.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>

namespace {

const QString kBegin = QStringLiteral("Начало на процеса: ");
const QString kEnd = QStringLiteral("Край на процеса: ");
const QString kFile = QStringLiteral("Файл: ");
const QString kRequests = QStringLiteral("  Заявки: ");
const QString kRequestLine = QStringLiteral("    ");
// A run that lasts longer than this is not looked for by its folder's name.
constexpr qint64 kLongestRunSecs = 2 * 24 * 3600;

// The process-wide date-time text: "dd.MM.yyyy hh:mm:ss", the time left out at midnight.
QDateTime LogMoment(const QString &text)
{
    // Both formats are tried on the trimmed text; when neither parses, the result stays invalid,
    // and ReadRunRecord treats that as a missing moment.
    const QString trimmed = text.trimmed();
    QDateTime moment = QDateTime::fromString(trimmed, QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    if (!moment.isValid())
        moment = QDateTime(QDate::fromString(trimmed, QStringLiteral("dd.MM.yyyy")), QTime(0, 0));
    return moment;
}

// A kind or action name of the summary back to its number; 0 when unknown.
int NumberOfName(const QString &name, QString (*nameOf)(int), int last)
{
    // The summary's own names for 1..last are tried first, and then a bare number is taken as is:
    // "2" gives 2, while an unknown word gives 0, which ReadRequestLine rejects.
    for (int n = 1; n <= last; ++n)
        if (nameOf(n) == name)
            return n;
    bool ok = false;
    const int n = name.toInt(&ok);
    return ok ? n : 0;
}

// "    стока, добавяне: 3" -> ((1, 1), 3); false for any other line.
bool ReadRequestLine(const QString &line, QPair<int, int> &kind, int &count)
{
    // The last ": " splits off the count and the first ", " splits the kind from the action; a
    // comma after the colon means the line has some other shape. The kind text starts at 4, just
    // past the four-space indent of kRequestLine.
    const qsizetype colon = line.lastIndexOf(QStringLiteral(": "));
    const qsizetype comma = line.indexOf(QStringLiteral(", "));
    if (colon < 0 || comma < 0 || comma > colon)
        return false;
    bool ok = false;
    count = line.mid(colon + 2).toInt(&ok);
    kind.first = NumberOfName(line.mid(4, comma - 4), &NomKindName, 6);
    kind.second = NumberOfName(line.mid(comma + 2, colon - comma - 2), &ActionName, 3);
    // All three parts must parse; a count of "x" or an unknown kind fails here, and the caller
    // then drops the whole run.
    return ok && kind.first > 0 && kind.second > 0;
}

// The time stamp of a run folder's name ("yyyyMMddhhmmss", "_n" when two began in one second).
QDateTime FolderMoment(const QString &name)
{
    // The optional "_n" suffix is matched but ignored, so two runs begun in the same second get
    // the same stamp; any other folder name gives an invalid moment and the folder is skipped.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{14})(_\\d+)?$"));
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() ? QDateTime::fromString(match.captured(1), QStringLiteral("yyyyMMddhhmmss")) : QDateTime();
}

} // namespace

int TRunRecord::File::Count() const
{
    // The sum of the counts over every (kind, action) pair of this file.
    int count = 0;
    for (int n : requests)
        count += n;
    return count;
}

std::optional<TRunRecord> ReadRunRecord(const QString &runFolder)
{
    const QString folder = IncludeTrailingBackslash(runFolder);
    TRunRecord run;
    try {
        for (const QString &line : LoadTextLines(folder + QStringLiteral("process_info.log"))) {
            // The first begin line wins, while each end line overwrites the one before, so a log
            // with several end lines yields the last one.
            if (line.startsWith(kBegin) && !run.begin.isValid())
                run.begin = LogMoment(line.mid(kBegin.size()));
            else if (line.startsWith(kEnd))
                run.end = LogMoment(line.mid(kEnd.size()));
        }
        // Without both moments the run cannot be placed in time, so it names nothing.
        if (!run.begin.isValid() || !run.end.isValid())
            return std::nullopt;
        bool inRequests = false;
        for (const QString &line : LoadTextLines(folder + QStringLiteral("summary.txt"))) {
            if (line.startsWith(kFile)) {
                const QString rest = line.mid(kFile.size());
                // The name is the text before " - "; when that separator is missing, left(-1)
                // keeps the whole rest. Each new file line closes any open request list.
                run.files.append({rest.left(rest.indexOf(QStringLiteral(" - "))), {}});
                inRequests = false;
            } else if (line.startsWith(kRequests) && !run.files.isEmpty()) {
                inRequests = true;
            } else if (inRequests && line.startsWith(kRequestLine)) {
                QPair<int, int> kind;
                int count = 0;
                // One unreadable request line discards the run rather than let it be matched on a
                // partial count.
                if (!ReadRequestLine(line, kind, count))
                    return std::nullopt;
                // Repeated lines of the same kind for one file add up.
                run.files.last().requests[kind] += count;
            } else {
                // Any other line ends the request list, so indented lines that come later are not
                // counted.
                inRequests = false;
            }
        }
    } catch (const std::exception &) {
        return std::nullopt; // a run folder without its files names nothing
    }
    return run;
}

TRequestSources::TRequestSources(TDMBase &db, const QString &updatesDir) : m_db(db), m_updatesDir(updatesDir) {}

void TRequestSources::Name(QList<TRequestRow> &rows)
{
    QList<QDateTime> moments;
    for (const TRequestRow &row : rows)
        if (row.remark.startsWith(QStringLiteral("акт")) && row.actionDate.isValid())
            moments << row.actionDate;
    // With no engine request or no configured folder there is nothing to name, and the folder is
    // never listed.
    if (moments.isEmpty() || m_updatesDir.isEmpty())
        return;
    // The window reaches back kLongestRunSecs from the earliest moment and ends at the latest one,
    // so a run that began up to two days before a request is still found. With moments between
    // 12:00 and 15:00 of one day, folders stamped from 12:00 two days earlier up to 15:00 that day
    // are read.
    const auto [first, last] = std::minmax_element(moments.cbegin(), moments.cend());
    const QDateTime from = first->addSecs(-kLongestRunSecs);
    const QDateTime to = *last;
    QHash<int, QString> names;
    const QFileInfoList folders = QDir(m_updatesDir).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &folder : folders) {
        const QDateTime stamp = FolderMoment(folder.fileName());
        if (!stamp.isValid() || stamp < from || stamp > to)
            continue;
        const std::optional<TRunRecord> run = ReadRunRecord(folder.filePath());
        if (!run)
            continue;
        // Only runs whose begin..end spans at least one listed request are matched, which spares a
        // database query for each unrelated run.
        const bool concerned = std::any_of(moments.cbegin(), moments.cend(), [&](const QDateTime &moment) {
            return moment >= run->begin && moment <= run->end;
        });
        if (concerned)
            names.insert(Match(*run));
    }
    // Rows without a match keep an empty updateFile.
    for (TRequestRow &row : rows)
        if (const auto it = names.constFind(row.id); it != names.cend())
            row.updateFile = *it;
}

QHash<int, QString> TRequestSources::Match(const TRunRecord &run)
{
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    // Only central-office requests (PHARM_ID = 0) dated within the run, both ends included, are
    // read, in ID order, and that order is taken as the order in which the files were applied.
    QSqlQuery query = m_db.OpenQuery(
        QStringLiteral("SELECT ID, NOM_ID, ACTION_ID, REMARK FROM ACTION_REQUEST WHERE (PHARM_ID = 0) AND "
                       "(ACTION_DATE BETWEEN '%1' AND '%2') ORDER BY ID")
            .arg(run.begin.toString(format), run.end.toString(format)));
    struct Raised
    {
        int id;
        QPair<int, int> kind;
    };
    QList<Raised> raised;
    // Requests from other sources that fall inside the window are dropped by their remark.
    while (query.next())
        if (query.value(3).toString().startsWith(QStringLiteral("акт")))
            raised.append({query.value(0).toInt(), {query.value(1).toInt(), query.value(2).toInt()}});
    QHash<int, QString> names;
    // More requests than the summary counts: another desk raised some in
    // between (a history apply), so the blocks cannot be told apart.
    int summed = 0;
    for (const TRunRecord::File &file : run.files)
        summed += file.Count();
    // For example, with files counting 3 and 2, seven raised requests name neither file.
    if (raised.size() > summed)
        return names;
    qsizetype next = 0;
    for (const TRunRecord::File &file : run.files) {
        const int count = file.Count();
        // With fewer raised requests than the summary counts, the files after the last full block
        // stay unnamed.
        if (next + count > raised.size())
            break;
        QMap<QPair<int, int>, int> kinds;
        for (qsizetype i = next; i < next + count; ++i)
            ++kinds[raised.at(i).kind];
        // The block must hold exactly the summary's (kind, action) counts. The first mismatch
        // stops naming this file and every later one, since each later block's start depends on
        // this one.
        if (kinds != file.requests)
            break;
        for (qsizetype i = next; i < next + count; ++i)
            names.insert(raised.at(i).id, file.name);
        // Files counting 3 and 2 take the requests at positions 0-2 and 3-4.
        next += count;
    }
    return names;
}
