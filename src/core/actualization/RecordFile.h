#pragma once

#include <QChar>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class IOperatorInterface;

// The widest text field `field` (from 0) of a record may hold: the width of
// its column `column` in the pharmacies' tables. Trailing blanks do not count
// (the databases drop them); `stored`, when given, makes the stored value of
// the field first (the normalised MKB code).
struct TFieldWidth
{
    int field;
    int width;
    QLatin1String column;
    QString (*stored)(const QString &field) = nullptr;
};

// The layout of a text record file of the NZOK lists: one record per line,
// fields separated by `separator` ("|" in the current lists, TAB in the old
// drug-disease list), each record with exactly `fieldCount` fields.
struct TRecordFormat
{
    QString caption;
    QChar separator;
    int fieldCount = 0;
    // The first line (unless it is an "EOF" record) is a header: it goes to
    // the work with whatever number of fields it has.
    bool headerLine = false;
    // The list replaces a whole table in the pharmacies: a file without a
    // single record (an empty or cut download) is refused before any work,
    // instead of emptying that table in every pharmacy.
    bool refuseEmpty = false;
    // Runs once in the work pass, before the first record (after the check
    // pass, so a malformed file queues nothing): the table resets of the lists.
    std::function<void()> beforeFirstRecord = {};
    // Runs between the check pass and the work pass with the number of
    // records: the hold of a list that would cut its table.
    std::function<void(qsizetype records)> beforeWork = {};
    // Text fields with a column narrower than what a record may bring.
    QList<TFieldWidth> widths = {};
};

// The refusal of a list file without records.
extern const QString kNoRecordsError;

// The work for one record: its fields and its line number (from 1).
using TRecordWork = std::function<void(const QStringList &fields, int lineNumber)>;

// Reads the Windows-1251 record file `fileName` and does `work` for each
// record, showing the progress under `format.caption` on `ui` and letting
// pending window messages run between records. One separator that ends a
// line is dropped before the line is split (double quotes may enclose a
// field); a record whose first field is "EOF" is skipped. A record with
// another number of fields (an empty line included) raises
// "Невалиден файлов формат!..." with its line number.
//
// A file in UTF-8 (see Utf8Text.h) is refused before anything is read.
// The file is read twice, one line at a time: the first pass checks every
// record's field count, refuses a value that cannot travel in a statement
// (UnsafeStatementValue) or is wider than its column, and runs `check` (which raises what the work would
// raise for a malformed record), so a malformed list stops before any work
// is done; the second pass does the work. Answers the number of lines.
qsizetype ReadRecordFile(IOperatorInterface &ui, const QString &fileName, const TRecordFormat &format,
                    const TRecordWork &work, const TRecordWork &check = {});

// The number of records of `fileName` (header and "EOF" lines not counted);
// a record with another number of fields raises the format error.
qsizetype CountRecords(const QString &fileName, const TRecordFormat &format);

// (line + 1) * 100 / lineCount rounded to the nearest integer, a half to the even neighbour.
int RecordProgress(qsizetype line, qsizetype lineCount);
