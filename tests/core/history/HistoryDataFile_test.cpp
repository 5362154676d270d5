/*
 * Checks how a history data file yields its period and how it is unpacked. ReadDataFilePeriod
 * takes the period from a file name made of two ddMMyyyy dates when both are valid. Otherwise it
 * reads the upd.descr entry inside the container, and it gives no period when neither works.
 * UnpackDataFile extracts the container into a new nhist_ folder of the private temporary folder,
 * or throws EKCentralError. HistoryFolders is read before and after the calls, which shows that no
 * failed or period-only read leaves a folder behind.
 */
#include "ContainerBuilder.h"
#include "QtPrinters.h"
#include "ScopedTempDir.h"
#include "TestFiles.h"
#include "foundation/Errors.h"
#include "foundation/FileUtils.h"
#include "foundation/TempFolders.h"
#include "history/HistoryDataFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The time-stamp folders of history data files in the private temporary folder.
QStringList HistoryFolders()
{
    // The nhist_ prefix is the one UnpackDataFile gives its folders, as the unpack test checks;
    // only directories are listed, without "." and "..".
    return QDir(GetTempFolder(QString())).entryList({QStringLiteral("nhist_*")}, QDir::Dirs | QDir::NoDotAndDotDot);
}

// Builds an upd.descr body with CRLF line ends; the dates are pasted in verbatim, so impossible
// dates such as 30.02.2009 can be fed to the parser.
QByteArray Descriptor(const char *start, const char *end)
{
    return QByteArrayLiteral("<upd_descr>\r\n<update_start_date>") + start +
           QByteArrayLiteral("</update_start_date>\r\n<update_end_date>") + end +
           QByteArrayLiteral("</update_end_date>\r\n</upd_descr>\r\n");
}

} // namespace

TEST(HistoryDataFile, PeriodFromTheNameOrElseTheDescriptor)
{
    const ScopedTempDir ownTemp; // other tests make history folders of their own meanwhile
    QTemporaryDir dir;
    // Fallback container whose descriptor says 16.01–31.01.2009: any case below that expects
    // secondHalf proves the name was rejected and the descriptor was read instead.
    const QByteArray januaryEnd = ContainerBuilder()
                                      .Add(QStringLiteral("NHIF_DIS_HIST_1.txt"), QByteArrayLiteral("<ROW></ROW>"))
                                      .Add(QStringLiteral("upd.descr"), Descriptor("16.01.2009", "31.01.2009"))
                                      .Bytes();
    const std::optional<QByteArray> missing;
    const std::optional<THistoryPeriod> none;
    const THistoryPeriod firstHalf{QDate(2009, 1, 1), QDate(2009, 1, 15)};
    const THistoryPeriod secondHalf{QDate(2009, 1, 16), QDate(2009, 1, 31)};
    // A hyphen separator and no extension still count as a name period, while an impossible date
    // (31.02), a sign character or a seven-digit date send the read to the descriptor. "upper"
    // shows the entry name matched in any letter case and a one-digit day accepted. The last five
    // cases give no period rather than an error: no descriptor, a bad date, no end date, bytes
    // that are no container, and no file at all.
    const struct
    {
        QString name;
        std::optional<QByteArray> bytes;
        std::optional<THistoryPeriod> period;
    } cases[] = {
        // read from the name: the file is never opened
        {QStringLiteral("01012009_15012009.nhfz.zip"), missing, firstHalf},
        {QStringLiteral("01012009-15012009"), januaryEnd, firstHalf},
        {QStringLiteral("history.nhfz.zip"), januaryEnd, secondHalf},
        {QStringLiteral("31022009_15032009.nhfz.zip"), januaryEnd, secondHalf},
        {QStringLiteral("+1012009_15012009.nhfz.zip"), januaryEnd, secondHalf},
        {QStringLiteral("0101200_15012009.nhfz.zip"), januaryEnd, secondHalf},
        {QStringLiteral("upper.nhfz.zip"),
         ContainerBuilder().Add(QStringLiteral("UPD.DESCR"), Descriptor("1.2.2009", "15.02.2009")).Bytes(),
         THistoryPeriod{QDate(2009, 2, 1), QDate(2009, 2, 15)}},
        {QStringLiteral("nodescr.nhfz.zip"),
         ContainerBuilder().Add(QStringLiteral("NHIF_DIS_HIST_1.txt"), QByteArrayLiteral("<ROW></ROW>")).Bytes(), none},
        {QStringLiteral("baddate.nhfz.zip"),
         ContainerBuilder().Add(QStringLiteral("upd.descr"), Descriptor("30.02.2009", "15.03.2009")).Bytes(), none},
        {QStringLiteral("noend.nhfz.zip"),
         ContainerBuilder().Add(QStringLiteral("upd.descr"), QByteArrayLiteral("<update_start_date>01.03.2009</update_start_date>")).Bytes(),
         none},
        {QStringLiteral("broken.nhfz.zip"), QByteArrayLiteral("\x02\x00\x00\x00garbage"), none},
        {QStringLiteral("absent.nhfz.zip"), missing, none},
    };
    // Snapshot taken so the final check shows that even the descriptor reads, which open the
    // container, leave no nhist_ folder.
    const QStringList foldersBefore = HistoryFolders();
    for (const auto &c : cases) {
        const QString path = dir.filePath(c.name);
        // Cases without bytes leave the path absent on disk.
        if (c.bytes)
            WriteFileBytes(path, *c.bytes);
        const std::optional<THistoryPeriod> period = ReadDataFilePeriod(path);
        // ASSERT, not EXPECT, so a presence mismatch stops before c.period is dereferenced.
        ASSERT_EQ(period.has_value(), c.period.has_value()) << c.name.toStdString();
        if (period) {
            EXPECT_EQ(period->StartDate, c.period->StartDate) << c.name.toStdString();
            EXPECT_EQ(period->EndDate, c.period->EndDate) << c.name.toStdString();
        }
    }
    EXPECT_EQ(HistoryFolders(), foldersBefore);
}

TEST(HistoryDataFile, UnpackGivesTheFilesOfAFreshFolderEachTime)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.nhfz.zip"));
    WriteFileBytes(path, ContainerBuilder()
                             .Add(QStringLiteral("upd.descr"), Descriptor("16.01.2009", "31.01.2009"))
                             .Add(QStringLiteral("NHIF_DIS_HIST_1.txt"), QByteArrayLiteral("<ROW><MKB>A00</MKB></ROW>"))
                             .Bytes());
    // Unpacking the same file twice must give two distinct folders, so one unpack never overwrites
    // another's files.
    const TUnpackedDataFile first = UnpackDataFile(path);
    const TUnpackedDataFile second = UnpackDataFile(path);
    EXPECT_NE(first.Folder, second.Folder);
    // Folder ends in a separator, which is why the file paths below are Folder plus the bare entry
    // name.
    EXPECT_TRUE(first.Folder.startsWith(GetTempFolder(QString()) + QStringLiteral("nhist_"))) << first.Folder.toStdString();
    // The order is not the container's: NHIF_DIS_HIST_1.txt, added second, comes first.
    EXPECT_EQ(first.Files, (QStringList{first.Folder + QStringLiteral("NHIF_DIS_HIST_1.txt"), first.Folder + QStringLiteral("upd.descr")}));
    EXPECT_EQ(ReadFileBytes(second.Files.value(0)), QByteArrayLiteral("<ROW><MKB>A00</MKB></ROW>"));
    // The caller owns the folders; they stay on disk until deleted here.
    EXPECT_TRUE(DeleteFolderTree(first.Folder));
    EXPECT_TRUE(DeleteFolderTree(second.Folder));
}

TEST(HistoryDataFile, AnUnreadableContainerIsAnErrorAndLeavesNoFolder)
{
    const ScopedTempDir ownTemp; // other tests make history folders of their own meanwhile
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.nhfz.zip"));
    // A container built with Count(2) over a single entry, which UnpackDataFile must reject.
    WriteFileBytes(path, ContainerBuilder().Add(QStringLiteral("a.txt"), QByteArrayLiteral("abc")).Count(2).Bytes());
    const QStringList foldersBefore = HistoryFolders();
    EXPECT_THROW(UnpackDataFile(path), EKCentralError);
    // A missing file throws here, unlike ReadDataFilePeriod, which just gives no period.
    EXPECT_THROW(UnpackDataFile(dir.filePath(QStringLiteral("absent.nhfz.zip"))), EKCentralError);
    // Neither failure may leave a partly filled folder.
    EXPECT_EQ(HistoryFolders(), foldersBefore);
}

// A data file in UTF-8 would send its texts to the pharmacies mis-read: the
// container is refused before any request, and its folder is gone.
TEST(HistoryDataFile, ADataFileInUtf8IsRefused)
{
    const ScopedTempDir ownTemp;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.nhfz.zip"));
    WriteFileBytes(path, ContainerBuilder()
                             .Add(QStringLiteral("upd.descr"), Descriptor("16.01.2009", "31.01.2009"))
                             .Add(QStringLiteral("NHIF_DIS_HIST_1.txt"),
                                  QStringLiteral("<ROW><MKB>A00</MKB><NAME>Холера</NAME></ROW>\r\n").toUtf8())
                             .Bytes());
    // try/catch rather than EXPECT_THROW, so the message can be checked for the entry name and the
    // encoding.
    try {
        UnpackDataFile(path);
        ADD_FAILURE() << "not refused";
    } catch (const EKCentralError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("NHIF_DIS_HIST_1.txt“ е в кодировка UTF-8"))) << e.what();
    }
    // The check is isEmpty, not a comparison with a snapshot, so it counts on no nhist_ folder
    // existing when the test starts.
    EXPECT_TRUE(HistoryFolders().isEmpty());
}
