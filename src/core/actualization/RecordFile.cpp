/*
 * Reads NZOK list record files in two passes over the same file. WalkRecords splits each line,
 * skips "EOF" records and checks field counts; ReadRecordFile drives it once to check and once to
 * work. The check pass validates values and widths, counts records and runs the caller's check, so
 * a bad file raises before any work runs. beforeWork runs between the passes, and
 * beforeFirstRecord runs at the start of the work pass. TProgressScope keeps BeginProgress and
 * EndProgress paired however reading ends, and CountRecords reuses the walk without work.
 */
#include "RecordFile.h"

#include "foundation/Errors.h"
#include "foundation/OperatorInterface.h"
#include "foundation/PrintfFormat.h"
#include "foundation/StatementValue.h"
#include "foundation/TextFields.h"
#include "foundation/TextLineReader.h"
#include "foundation/Utf8Text.h"

namespace {

// The %u placeholders are replaced by %d before the text reaches FormatPrintf.
const QString kFormatError = QStringLiteral(
    "Невалиден файлов формат!\r\nНа ред %u от актуализационният файл, броят на стойностите е различен от %u.");

// Ends the progress however the reading ends.
class TProgressScope
{
public:
    // The progress ends in the destructor, so an exception from either pass still closes it.
    // Copying is disabled so that EndProgress runs once.
    TProgressScope(IOperatorInterface &ui, const QString &caption) : m_ui(ui) { m_ui.BeginProgress(caption); }
    ~TProgressScope() { m_ui.EndProgress(); }
    TProgressScope(const TProgressScope &) = delete;
    TProgressScope &operator=(const TProgressScope &) = delete;

private:
    IOperatorInterface &m_ui;
};

} // namespace

const QString kNoRecordsError = QStringLiteral(
    "Актуализационният файл не съдържа нито един запис!\r\nФайлът не е приложен, за да не бъдат изтрити данните в "
    "аптеките.");

int RecordProgress(qsizetype line, qsizetype lineCount)
{
    const qint64 numerator = qint64(line + 1) * 100;
    qint64 quotient = numerator / lineCount;
    const qint64 twiceRest = 2 * (numerator % lineCount);
    if (twiceRest > lineCount || (twiceRest == lineCount && quotient % 2 == 1))
        ++quotient;
    return int(quotient);
}

namespace {

// Walks the records of the file: `visit` gets each record that is not an
// "EOF" record, after its field count was checked; answers the number of lines.
qsizetype WalkRecords(const QString &fileName, const TRecordFormat &format, QStringList &fields,
                      const std::function<void(qsizetype line)> &beforeLine, const TRecordWork &visit)
{
    TTextLineReader reader(fileName);
    QString line;
    qsizetype i = 0;
    // i counts every line read, "EOF" and header lines included. It gives the line numbers and the
    // count that is returned.
    for (; reader.ReadLine(line); ++i) {
        beforeLine(i);
        // Only one trailing separator is dropped. "a|b||" becomes "a|b|", which splits into three
        // fields, the last one empty.
        if (line.endsWith(format.separator))
            line.chop(1);
        SplitQuoted(line, fields, QString(format.separator), true);
        // An "EOF" record is skipped before the count check, so it may have any number of fields,
        // and visit never sees it.
        if (!fields.isEmpty() && fields.first() == QLatin1String("EOF"))
            continue;
        const bool header = format.headerLine && i == 0;
        if (!header && fields.size() != format.fieldCount)
            throw EKCentralError(FormatPrintf(QString(kFormatError).replace(QLatin1String("%u"), QLatin1String("%d")),
                                              {int(i + 1), format.fieldCount}));
        visit(fields, int(i + 1));
    }
    return i;
}

// Refuses a record whose values the statements cannot carry as they are.
void CheckRecordValues(const TRecordFormat &format, const QStringList &fields, int lineNumber)
{
    // Every field is checked, header fields included.
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (const QString reason = UnsafeStatementValue(fields.at(i)); !reason.isEmpty())
            throw EKCentralError(QStringLiteral("Невалидна стойност на ред %1 от актуализационния файл: поле %2 "
                                                "съдържа %3.\r\nФайлът не е приложен.")
                                     .arg(lineNumber)
                                     .arg(i + 1)
                                     .arg(reason));
    // The header skips the width checks: its field count may differ, so width.field could lie
    // outside it.
    if (format.headerLine && lineNumber == 1)
        return;
    for (const TFieldWidth &width : format.widths) {
        // The stored form is measured. For example, "a00.1**" counts as "A00.1", five characters.
        QString value = width.stored ? width.stored(fields.at(width.field)) : fields.at(width.field);
        while (value.endsWith(QLatin1Char(' ')))
            value.chop(1);
        if (value.size() <= width.width)
            continue;
            throw EKCentralError(QStringLiteral("Невалидна стойност на ред %1 от актуализационния файл: поле %2 има "
                                                "%3 знака, а колоната %4 побира най-много %5.\r\nФайлът не е "
                                                "приложен.")
                                     .arg(lineNumber)
                                     .arg(width.field + 1)
                                     .arg(value.size())
                                     .arg(width.column)
                                     .arg(width.width));
    }
}

} // namespace

// Raises the same format error as reading does, but checks no values and shows no progress.
qsizetype CountRecords(const QString &fileName, const TRecordFormat &format)
{
    QStringList fields;
    qsizetype records = 0;
    WalkRecords(
        fileName, format, fields, [](qsizetype) {},
        [&](const QStringList &, int lineNumber) {
            if (!(format.headerLine && lineNumber == 1))
                ++records;
        });
    return records;
}

qsizetype ReadRecordFile(IOperatorInterface &ui, const QString &fileName, const TRecordFormat &format,
                    const TRecordWork &work, const TRecordWork &check)
{
    // A list saved in UTF-8 would pass the checks and write mis-read names.
    RefuseUtf8File(fileName);
    TProgressScope progress(ui, format.caption);
    QStringList fields;
    qsizetype records = 0;
    // The check pass lets window messages run only every 4096 lines, which makes it lighter than
    // the work pass.
    const qsizetype lineCount = WalkRecords(
        fileName, format, fields,
        [&ui](qsizetype line) {
            if (line % 4096 == 0)
                ui.ProcessMessages();
        },
        [&](const QStringList &record, int lineNumber) {
            if (!(format.headerLine && lineNumber == 1))
                ++records;
            CheckRecordValues(format, record, lineNumber);
            if (check)
                check(record, lineNumber);
        });
    // The header does not count as a record. A file holding only a header or "EOF" lines is
    // refused when refuseEmpty is set.
    if (format.refuseEmpty && records == 0)
        throw EKCentralError(kNoRecordsError);
    if (format.beforeWork)
        format.beforeWork(records);
    bool started = false;
    WalkRecords(
        fileName, format, fields,
        [&ui, lineCount](qsizetype line) {
            // qMax keeps the divisor at least line + 1. The percentage cannot pass 100 even if the
            // second pass reads more lines than the first.
            ui.SetProgress(RecordProgress(line, qMax(lineCount, line + 1)));
            ui.ProcessMessages();
        },
        [&](const QStringList &record, int lineNumber) {
            // This runs with the first visited record, the header included. A file of only "EOF"
            // lines never runs it.
            if (!started && format.beforeFirstRecord)
                format.beforeFirstRecord();
            started = true;
            work(record, lineNumber);
        });
    // Answers the line count of the first pass, "EOF" and header lines included.
    return lineCount;
}
