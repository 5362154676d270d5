/*
 * Checks the daily log of TServicesData. Its file name is the program path without extension plus
 * a yyMMdd date. Each entry carries the date, the time and a bracketed class name, ends in CR LF,
 * and is written in Windows-1251, with characters outside the code page spelled out. The file also
 * checks TLogFile and AppendLineToFile, which write lines to a named file.
 */
#include "TestFiles.h"
#include "foundation/Cp1251.h"
#include "foundation/Errors.h"
#include "foundation/LogFile.h"
#include "foundation/ServicesData.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(DailyLog, FileNameAndLineFormat)
{
    const QDateTime moment(QDate(2026, 12, 9), QTime(8, 5, 7));
    // The ".exe" is dropped and 9 December 2026 gives "_261209", while a path with no extension
    // keeps its whole name.
    EXPECT_EQ(TServicesData(QStringLiteral("/opt/kc/tool.exe")).LogFileName(moment), QStringLiteral("/opt/kc/tool_261209.log"));
    EXPECT_EQ(TServicesData(QStringLiteral("/opt/kc/kcentral")).LogFileName(moment), QStringLiteral("/opt/kc/kcentral_261209.log"));
    // Line breaks inside the message are kept as given, and one CR LF closes the whole entry.
    EXPECT_EQ(TServicesData::FormatLine(moment, QStringLiteral("TDMBase"), QStringLiteral("ред 1\r\nред 2")),
              QStringLiteral("09.12.2026 08:05:07 [TDMBase] ред 1\r\nред 2\r\n"));
    // At exactly midnight the time part is left out.
    EXPECT_EQ(TServicesData::FormatLine(QDateTime(QDate(2026, 12, 9), QTime(0, 0)), QStringLiteral("T"), QStringLiteral("m")),
              QStringLiteral("09.12.2026 [T] m\r\n"));
}

TEST(DailyLog, AppendsWindows1251LinesInCallOrder)
{
    QTemporaryDir dir;
    TServicesData log(dir.path() + QStringLiteral("/kcentral"));
    log.Log(QStringLiteral("TOptions"), QStringLiteral("първи"));
    log.Log(QStringLiteral("TDMBase"), QStringLiteral("втори µ ★"));
    const QByteArray bytes = ReadFileBytes(log.LogFileName(QDateTime::currentDateTime()));
    // Decoding back from the code page and splitting on CR LF gives one entry per Log call, in
    // call order.
    const QStringList lines = Cp1251::decode(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" [TOptions] първи")));
    // A character outside the code page is written visibly, never as a silent "?".
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" [TDMBase] втори µ <U+2605>")));
    EXPECT_TRUE(bytes.contains("\xE2\xF2\xEE\xF0\xE8")); // "втори" in Windows-1251
}

TEST(DailyLog, UnwritableFolderIsAnError)
{
    TServicesData log(QStringLiteral("/nonexistent-folder/kcentral"));
    // Log throws rather than dropping the line when the folder does not exist.
    EXPECT_THROW(log.Log(QStringLiteral("T"), QStringLiteral("m")), EKCentralError);
}

TEST(LineFile, WritesLinesInBothModes)
{
    QTemporaryDir dir;
    const QString name = dir.path() + QStringLiteral("/process_info.log");
    AppendLineToFile(name, QStringLiteral("Начало"));
    {
        TLogFile kept(name, true);
        kept.WriteLine(QStringLiteral("ред"));
        // The file already shows both lines while it is still open, so each WriteLine reaches the
        // disk.
        EXPECT_EQ(ReadFileBytes(name), Cp1251::encode(QStringLiteral("Начало\r\nред\r\n"))); // flushed at once
    }
    TLogFile reopened(name, false);
    // An empty text still writes its CR LF.
    reopened.WriteLine(QString());
    EXPECT_EQ(ReadFileBytes(name), Cp1251::encode(QStringLiteral("Начало\r\nред\r\n\r\n")));
    // A character the code page lacks never stops a log: it is written visibly.
    reopened.WriteLine(QStringLiteral("папка ★"));
    EXPECT_EQ(ReadFileBytes(name), Cp1251::encode(QStringLiteral("Начало\r\nред\r\n\r\nпапка <U+2605>\r\n")));
    // Opening a file in a missing folder throws in the constructor, before any line is written.
    EXPECT_THROW(TLogFile(dir.path() + QStringLiteral("/no/such/folder.log"), true), EKCentralError);
}
