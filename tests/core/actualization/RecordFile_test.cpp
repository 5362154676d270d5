/*
 * ReadRecordFile is tested here. It reads a separated Windows-1251 list, checks the field count of
 * every record (and an optional check callback) in a first pass, and only then hands each record
 * and its line number to the work callback. All the while it reports progress to the operator.
 * ReadText wraps one such read of a temporary file and collects the records, their lines and any
 * EKCentralError message. The file also covers RecordProgress rounding and how NotifyName maps
 * last-update variables to notification names.
 */
#include "QtPrinters.h"
#include "RecordingOperator.h"
#include "TestFiles.h"
#include "actualization/ActualizationKinds.h"
#include "actualization/RecordFile.h"
#include "db/EnvVarNames.h"
#include "foundation/Cp1251.h"
#include "foundation/Errors.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// records and lines run in parallel, and error stays empty when the read succeeds.
struct Read
{
    QList<QStringList> records;
    QList<int> lines;
    QString error;
};

Read ReadText(RecordingOperator &ui, const QString &text, QChar separator, int fieldCount)
{
    // The temporary directory and its file are removed when ReadText returns, after the results
    // have been gathered into read.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.txt"));
    WriteFileBytes(file, Cp1251::encode(text));
    Read read;
    try {
        // The format braces are the caption, the separator and the field count. The caption shows
        // up as "begin:<caption>" in the progress log.
        ReadRecordFile(ui, file, {QStringLiteral("Четене"), separator, fieldCount},
                       [&](const QStringList &fields, int line) {
                           read.records << fields;
                           read.lines << line;
                       });
    } catch (const EKCentralError &e) {
        read.error = e.message();
    }
    return read;
}

QString FormatError(int line, int count)
{
    return QStringLiteral("Невалиден файлов формат!\r\nНа ред %1 от актуализационният файл, броят на стойностите е "
                          "различен от %2.")
        .arg(line)
        .arg(count);
}

} // namespace

// "A12|x|" and "A12|x||" both read as two fields. An empty middle field, a lone "|", an empty line
// and a third value are all format errors. Quoted fields keep the separator, and a doubled quote
// inside them becomes one quote.
TEST(RecordFile, OneTrailingSeparatorIsDroppedAndQuotesHoldSeparators)
{
    struct Case
    {
        const char *line;
        QStringList fields; // empty: the format error for line 1
    };
    const Case cases[] = {
        {"A12|x|", {QStringLiteral("A12"), QStringLiteral("x")}},
        {"A12|x||", {QStringLiteral("A12"), QStringLiteral("x")}},
        {"A12||x", {}},
        {"\"A|12\"|\"x \"\"y\"\"\"", {QStringLiteral("A|12"), QStringLiteral("x \"y\"")}},
        {"A12", {}},
        {"", {}},
        {"|", {}},
        {"A12|x|y", {}},
    };
    for (const Case &c : cases) {
        RecordingOperator ui;
        const Read read = ReadText(ui, QString::fromUtf8(c.line) + QStringLiteral("\r\n"), QLatin1Char('|'), 2);
        if (c.fields.isEmpty()) {
            EXPECT_EQ(read.error, FormatError(1, 2)) << c.line;
            EXPECT_TRUE(read.records.isEmpty()) << c.line;
        } else {
            EXPECT_EQ(read.error, QString()) << c.line;
            EXPECT_EQ(read.records, QList<QStringList>{c.fields}) << c.line;
        }
        // The progress ends however the reading ends.
        EXPECT_EQ(ui.progress.last(), QStringLiteral("end")) << c.line;
    }
}

TEST(RecordFile, EofRecordsAreSkippedAndReadingGoesOn)
{
    RecordingOperator ui;
    // "EOF" alone and "EOF\tx\ty", with three fields, are both skipped without a format error. The
    // trailing tab after "б" is dropped, and the final line is read even without a CRLF.
    const Read read = ReadText(ui, QStringLiteral("1\tа\r\nEOF\r\n2\tб\t\r\nEOF\tx\ty\r\n3\tв"), QLatin1Char('\t'), 2);
    EXPECT_EQ(read.error, QString());
    EXPECT_EQ(read.records, (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("а")},
                                                {QStringLiteral("2"), QStringLiteral("б")},
                                                {QStringLiteral("3"), QStringLiteral("в")}}));
    EXPECT_EQ(read.lines, (QList<int>{1, 3, 5}));
    // Five lines give five steps: for line i of 5 the progress is (i+1)·100/5, which yields 20
    // through 100.
    EXPECT_EQ(ui.progress, (QStringList{QStringLiteral("begin:Четене"), QStringLiteral("set:20"), QStringLiteral("set:40"),
                                        QStringLiteral("set:60"), QStringLiteral("set:80"), QStringLiteral("set:100"),
                                        QStringLiteral("end")}));
    EXPECT_EQ(ui.processed, 6); // once in the check pass, then before every line

    // The line number of a bad record counts every line before it; the whole
    // file is checked before any record is worked on.
    const Read bad = ReadText(ui, QStringLiteral("1|a\r\nEOF\r\n2|b|c\r\n"), QLatin1Char('|'), 2);
    EXPECT_EQ(bad.error, FormatError(3, 2));
    EXPECT_TRUE(bad.records.isEmpty());
}

// The check runs on every record before the first work; a header line goes
// to both whatever its field count.
TEST(RecordFile, TheCheckPassStopsAMalformedFileBeforeAnyWork)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.txt"));
    WriteFileBytes(file, "15.03.2011\r\nA|1\r\nB|x\r\n");
    RecordingOperator ui;
    QStringList checked;
    QStringList worked;
    TRecordFormat format{QStringLiteral("Четене"), QLatin1Char('|'), 2};
    // With headerLine set, the first line reaches both callbacks as a one-field record, even
    // though the field count is 2.
    format.headerLine = true;
    const auto check = [&](const QStringList &fields, int line) {
        checked << fields.first();
        if (fields.value(1) == QLatin1String("x"))
            throw EConvertError(QStringLiteral("ред %1").arg(line));
    };
    const auto work = [&](const QStringList &fields, int) { worked << fields.first(); };
    // The check throws on "B|x" after checking every earlier line, and the work callback never
    // ran.
    EXPECT_THROW(ReadRecordFile(ui, file, format, work, check), EConvertError);
    EXPECT_EQ(checked, (QStringList{QStringLiteral("15.03.2011"), QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_TRUE(worked.isEmpty());

    WriteFileBytes(file, "15.03.2011\r\nA|1\r\n");
    // The result, 2, is the number of records worked, the header included.
    EXPECT_EQ(ReadRecordFile(ui, file, format, work, check), 2);
    EXPECT_EQ(worked, (QStringList{QStringLiteral("15.03.2011"), QStringLiteral("A")}));
}

TEST(RecordFile, ProgressRoundsHalvesToTheEvenNeighbour)
{
    // Each tuple is line, count and expected percent, where the percent is (line+1)·100/count
    // rounded half to even. For example, 12.5 gives 12, 37.5 gives 38, 62.5 gives 62, 0.5 gives 0,
    // 1.5 gives 2 and 33.3 gives 33.
    const std::tuple<int, int, int> cases[] = {{0, 8, 12}, {2, 8, 38}, {4, 8, 62}, {0, 200, 0}, {2, 200, 2},
                                               {0, 3, 33}, {1, 3, 67}, {2, 3, 100}, {0, 1, 100}};
    for (const auto &[line, count, percent] : cases)
        EXPECT_EQ(RecordProgress(line, count), percent) << line << "/" << count;
}

TEST(RecordFile, AMissingFileIsAnError)
{
    RecordingOperator ui;
    // The missing file throws EKCentralError, yet the progress still ends.
    EXPECT_THROW(ReadRecordFile(ui, QStringLiteral("/nonexistent/list.txt"), {QString(), QLatin1Char('|'), 2},
                                [](const QStringList &, int) {}),
                 EKCentralError);
    EXPECT_EQ(ui.progress.last(), QStringLiteral("end"));
}

TEST(ActualizationKinds, NotificationsBelongToTheLastUpdateVariables)
{
    // Only the six last-update variables have notification names. The lowercase spelling and
    // NZOKInactiveAfterPrescriptionDate give an empty name, so matching is exact.
    const std::pair<QLatin1String, const char *> cases[] = {
        {EnvVar::NZOKLastUpdateDrugs, "LAST_UPD_DRUGS"},
        {EnvVar::NZOKLastUpdateDrugDisease, "LAST_UPD_D_DIS"},
        {EnvVar::NZOKLastUpdateDrugPrescription, "LAST_UPD_D_PRE"},
        {EnvVar::NZOKLastUpdateDrugAge, "LAST_UPD_D_AGE"},
        {EnvVar::NZOKLastUpdateDisease, "LAST_UPD_DISEA"},
        {EnvVar::NZOKLastUpdateStickers, "LAST_UPD_STICK"},
        {QLatin1String("nzoklastupdatedrugs"), ""},
        {EnvVar::NZOKInactiveAfterPrescriptionDate, ""},
    };
    for (const auto &[variable, notification] : cases)
        EXPECT_EQ(NotifyName(variable), QLatin1String(notification)) << variable.data();
}
