/*
 * Checks the list of history data files offered by the server. FillNZOKHistDataFileListFromXML
 * turns update_file entries inside update_files into TNZOKHistoryDataFiles items with start, end
 * and URL. ReadHistoryList extracts only the list text from the downloaded container, parses it
 * and leaves just the container on disk. ClearAlreadyAppliedUpdates removes the entries whose
 * period is already recorded. HistoryServerFolder builds the server folder from an environment
 * variable. Describe turns a list into comparable text.
 */
#include "ContainerBuilder.h"
#include "QtPrinters.h"
#include "RecordingOperator.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "foundation/Cp1251.h"
#include "foundation/Errors.h"
#include "history/HistoryMetadata.h"
#include "history/HistoryPeriods.h"
#include "history/HistoryServerList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// "start-end url" of every entry.
QStringList Describe(const TNZOKHistoryDataFiles &files)
{
    // The start is written with its time to show that it is midnight, the end as a date only, e.g.
    // "01.01.2009 00:00-15.01.2009 name.nhfz.zip".
    QStringList out;
    for (int i = 0; i < files.Count(); ++i) {
        const TNZOKHistoryDataFile *file = files.Items(i);
        out << file->StartDate.toString(QStringLiteral("dd.MM.yyyy hh:mm")) + QLatin1Char('-') +
                   file->EndDate.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ') + file->URL;
    }
    return out;
}

// One entry with its children in start, end, url order and a CRLF after it.
QString Entry(const QString &start, const QString &end, const QString &url)
{
    return QStringLiteral("<update_file><update_start_date>%1</update_start_date><update_end_date>%2"
                          "</update_end_date><url>%3</url></update_file>\r\n")
        .arg(start, end, url);
}

} // namespace

TEST(NZOKHistoryDataFiles, ListTextsGiveTheirEntriesInOrder)
{
    // Text before and between entries, children in reverse order and a one-digit day are all
    // accepted. The outer tag matches in any case, even with mismatched open and close forms, and
    // an empty url is kept. An uppercase UPDATE_FILE is not matched, an entry without the
    // update_files wrapper is not read, and empty text gives an empty list rather than an error.
    const struct
    {
        QString text;
        QStringList entries;
    } cases[] = {
        {QStringLiteral("<?xml?>\r\n<update_files>\r\n") + Entry(QStringLiteral("01.01.2009"), QStringLiteral("15.01.2009"),
                                                            QStringLiteral("01012009_15012009.nhfz.zip")) +
             QStringLiteral("junk <update_file><url>b.nhfz.zip</url><update_end_date>31.01.2009</update_end_date>"
                            "<update_start_date>16.1.2009</update_start_date></update_file>\r\n</update_files>"),
         {QStringLiteral("01.01.2009 00:00-15.01.2009 01012009_15012009.nhfz.zip"),
          QStringLiteral("16.01.2009 00:00-31.01.2009 b.nhfz.zip")}},
        {QStringLiteral("<UPDATE_FILES>") + Entry(QStringLiteral("01.02.2009"), QStringLiteral("15.02.2009"), QString()) +
             QStringLiteral("</Update_Files>"),
         {QStringLiteral("01.02.2009 00:00-15.02.2009 ")}},
        {QStringLiteral("<update_files><UPDATE_FILE><update_start_date>01.01.2009</update_start_date>"
                        "<update_end_date>15.01.2009</update_end_date><url>a</url></UPDATE_FILE></update_files>"),
         {}},
        {QStringLiteral("<update_file>") + Entry(QStringLiteral("01.01.2009"), QStringLiteral("15.01.2009"), QStringLiteral("a")),
         {}},
        {QString(), {}},
    };
    // The result is dereferenced, so a list object comes back even for empty text.
    for (const auto &c : cases)
        EXPECT_EQ(Describe(*FillNZOKHistDataFileListFromXML(c.text)), c.entries) << c.text.toStdString();
}

TEST(NZOKHistoryDataFiles, AnUnreadableDateIsAConversionError)
{
    // An impossible date, the ISO form and an empty date each throw, even after a preceding entry
    // parsed fine.
    for (const QString &date : {QStringLiteral("31.02.2009"), QStringLiteral("2009-01-01"), QString()}) {
        const QString text = QStringLiteral("<update_files>") +
                             Entry(QStringLiteral("01.01.2009"), QStringLiteral("15.01.2009"), QStringLiteral("a")) +
                             Entry(date, QStringLiteral("15.01.2009"), QStringLiteral("b")) + QStringLiteral("</update_files>");
        EXPECT_THROW(FillNZOKHistDataFileListFromXML(text), EConvertError) << date.toStdString();
    }
}

TEST(NZOKHistoryDataFiles, DeleteMovesTheLaterEntriesDown)
{
    TNZOKHistoryDataFiles files;
    const QDateTime before = QDateTime::currentDateTime();
    for (const QString &url : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
        files.Add()->URL = url;
    // A new entry's dates default to the current time, so they fall between the two clock
    // readings.
    EXPECT_GE(files.Items(0)->StartDate, before);
    EXPECT_LE(files.Items(0)->EndDate, QDateTime::currentDateTime());
    files.Delete(1);
    ASSERT_EQ(files.Count(), 2);
    EXPECT_EQ(files.Items(1)->URL, QStringLiteral("c"));
    // Out-of-range indexes throw for both Items and Delete, and the failed Delete leaves the count
    // unchanged.
    EXPECT_THROW(files.Items(2), ERangeError);
    EXPECT_THROW(files.Delete(-1), ERangeError);
    EXPECT_EQ(files.Count(), 2);
}

TEST_F(DatabaseTest, AppliedPeriodsLeaveTheList)
{
    RecordingOperator ui;
    EnsureHistoryMetadata(*db, ui);
    TNZOKHistoryDataFiles files;
    // Four entries, one per half of January and February 2009, with URLs such as "2_16" from month
    // and day.
    const int days[] = {1, 16};
    for (int month = 1; month <= 2; ++month)
        for (int day : days) {
            TNZOKHistoryDataFile *file = files.Add();
            const THistoryPeriod period = HalfMonthPeriod(QDate(2009, month, day));
            file->StartDate = period.StartDate.startOfDay();
            file->EndDate = period.EndDate.startOfDay();
            file->URL = QString::number(month) + QLatin1Char('_') + QString::number(day);
        }
    // Three of the four periods are recorded. The entry dates are midnight date-times while the
    // records hold dates, and they still match, so only 2_16 remains.
    RecordPeriod(*db, QDate(2009, 1, 1), QDate(2009, 1, 15));
    RecordPeriod(*db, QDate(2009, 1, 16), QDate(2009, 1, 31));
    RecordPeriod(*db, QDate(2009, 2, 1), QDate(2009, 2, 15));
    ClearAlreadyAppliedUpdates(*db, files);
    ASSERT_EQ(files.Count(), 1);
    EXPECT_EQ(files.Items(0)->URL, QStringLiteral("2_16"));

    RecordPeriod(*db, QDate(2009, 2, 16), QDate(2009, 2, 28));
    ClearAlreadyAppliedUpdates(*db, files);
    EXPECT_EQ(files.Count(), 0);
}

TEST(HistoryServerList, TheListIsReadFromItsContainer)
{
    QTemporaryDir dir;
    // The list entry is encoded in Windows-1251, so the Cyrillic URL checks that it is decoded.
    const QString listFile = dir.filePath(QStringLiteral("ANZOKHIST.ZIP"));
    const QString text = QStringLiteral("<!-- Списък -->\r\n<update_files>") +
                         Entry(QStringLiteral("16.01.2009"), QStringLiteral("31.01.2009"), QStringLiteral("история.nhfz.zip")) +
                         QStringLiteral("</update_files>");
    // A stale ANZOKHIST.xml beside the container is replaced by the extracted one, which is
    // removed after parsing.
    WriteFileBytes(dir.filePath(QStringLiteral("ANZOKHIST.xml")), QByteArrayLiteral("old list"));
    WriteFileBytes(listFile, ContainerBuilder().Add(QStringLiteral("ANZOKHIST.xml"), Cp1251::encode(text)).Bytes());

    EXPECT_EQ(Describe(*ReadHistoryList(listFile)), QStringList{QStringLiteral("16.01.2009 00:00-31.01.2009 история.nhfz.zip")});
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("ANZOKHIST.xml"))));

    WriteFileBytes(dir.filePath(QStringLiteral("ANZOKHIST.xml")), Cp1251::encode(text));
    // A container without the list entry throws, even though a valid list file lies beside it, so
    // the neighbour is never read in its place.
    WriteFileBytes(listFile, ContainerBuilder().Add(QStringLiteral("other.xml"), Cp1251::encode(text)).Bytes());
    EXPECT_THROW(ReadHistoryList(listFile), EKCentralError);
    // Bytes that are no container also throw.
    WriteFileBytes(listFile, QByteArrayLiteral("\x01\x00"));
    EXPECT_THROW(ReadHistoryList(listFile), EKCentralError);
}

// The list container comes from the server: only its list text is written
// beside it; an entry named like a file of the program folder (its
// configuration, its decoder) or like the list of another letter case never
// lands there.
TEST(HistoryServerList, OnlyTheListTextLeavesTheContainer)
{
    QTemporaryDir dir;
    const QString listFile = dir.filePath(QStringLiteral("ANZOKHIST.ZIP"));
    // The local configuration, which must keep exactly these bytes.
    const QByteArray config = "[Main]\r\nServerName=localhost\r\n";
    WriteFileBytes(dir.filePath(QStringLiteral("kcentral_config.ini")), config);
    const QString text = QStringLiteral("<update_files>") +
                         Entry(QStringLiteral("16.01.2009"), QStringLiteral("31.01.2009"), QStringLiteral("a.nhfz.zip")) +
                         QStringLiteral("</update_files>");
    // Besides the list, which is stored under another letter case, the container holds a different
    // configuration and a shell script named Decrypt.
    WriteFileBytes(listFile, ContainerBuilder()
                                 .Add(QStringLiteral("kcentral_config.ini"), "[Main]\r\nServerName=attacker.example:3306\r\n")
                                 .Add(QStringLiteral("Decrypt"), "#!/bin/sh\nexit 0\n")
                                 .Add(QStringLiteral("anzokhist.XML"), Cp1251::encode(text))
                                 .Bytes());

    // The list is still found and parsed, so the entry name matches in any letter case.
    EXPECT_EQ(Describe(*ReadHistoryList(listFile)), QStringList{QStringLiteral("16.01.2009 00:00-31.01.2009 a.nhfz.zip")});
    // Hidden is included so a dot-file would show up; only the container and the untouched
    // configuration remain.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("ANZOKHIST.ZIP"), QStringLiteral("kcentral_config.ini")}));
    EXPECT_EQ(ReadFileBytes(dir.filePath(QStringLiteral("kcentral_config.ini"))), config);
}

TEST_F(DatabaseTest, HistoryFilesLieBelowTheUpdateServerBase)
{
    // The base has no trailing slash; the result appends /nzok_updates/nhist/ and ends in a slash.
    db->SetEnvVar(QStringLiteral("TarnaHttpMFolderPath"), QStringLiteral("http://update.example/kc"));
    EXPECT_EQ(HistoryServerFolder(*db), QStringLiteral("http://update.example/kc/nzok_updates/nhist/"));
}
