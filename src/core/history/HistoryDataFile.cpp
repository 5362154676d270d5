/*
 * Finds the period of a history data file and unpacks its container into a private temporary
 * folder. ReadDataFilePeriod tries the file name first. Only when that fails does it open the
 * container and read the descriptor's two dates, turning any std::exception into an empty answer.
 * UnpackDataFile lists the extracted regular files and refuses any in UTF-8. It deletes its folder
 * before passing an error on; on success the folder belongs to the caller.
 */
#include "HistoryDataFile.h"

#include "foundation/Container.h"
#include "foundation/Cp1251.h"
#include "foundation/Errors.h"
#include "foundation/FileUtils.h"
#include "foundation/TempFolders.h"
#include "foundation/Utf8Text.h"
#include "foundation/XmlTags.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kTimeStampPrefix = QStringLiteral("nhist_");
const QString kDescriptor = QStringLiteral("upd.descr");

// The decimal number of `length` digits at `from` (0-based), or -1.
int DigitsAt(const QString &name, qsizetype from, qsizetype length)
{
    int value = 0;
    for (qsizetype i = from; i < from + length; ++i) {
        // isDigit also accepts non-ASCII digits, so codes above 127 are refused to keep digitValue
        // within 0 to 9.
        if (!name.at(i).isDigit() || name.at(i).unicode() > 127)
            return -1;
        value = value * 10 + name.at(i).digitValue();
    }
    return value;
}

// The date written DDMMYYYY at `from` of `name`; invalid when it is none.
QDate NameDate(const QString &name, qsizetype from)
{
    // Example: "01012011" at 0 reads day 01, month 01 and year 2011; a -1 for the day or month
    // makes the date invalid.
    return QDate(DigitsAt(name, from + 4, 4), DigitsAt(name, from + 2, 2), DigitsAt(name, from, 2));
}

std::optional<THistoryPeriod> PeriodFromName(const QString &fileName)
{
    // 17 characters hold two 8-digit dates and the separator at index 8, which is not checked.
    if (fileName.size() < 17)
        return std::nullopt;
    const THistoryPeriod period{NameDate(fileName, 0), NameDate(fileName, 9)};
    if (!period.StartDate.isValid() || !period.EndDate.isValid())
        return std::nullopt;
    return period;
}

// The period of the descriptor among the files of `folder`.
std::optional<THistoryPeriod> PeriodFromDescriptor(const QString &folder)
{
    QFile file(DescriptorPath(folder));
    // A missing descriptor gives no period rather than an error, but XMLStrToDate can still raise
    // for a bad date; ReadDataFilePeriod catches that.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = Cp1251::decode(file.readAll());
    return THistoryPeriod{XMLStrToDate(GetTagValue(text, QStringLiteral("update_start_date"))),
                          XMLStrToDate(GetTagValue(text, QStringLiteral("update_end_date")))};
}

} // namespace

QString DescriptorPath(const QString &folder)
{
    // The names are compared without regard to case, so "UPD.DESCR" is found too.
    for (const QString &name : ListFiles(folder + QStringLiteral("*.*"))) {
        if (name.compare(kDescriptor, Qt::CaseInsensitive) == 0)
            return folder + name;
    }
    return folder + kDescriptor;
}

std::optional<THistoryPeriod> ReadDataFilePeriod(const QString &path)
{
    if (auto period = PeriodFromName(QFileInfo(path).fileName()))
        return period;
    QString folder;
    std::optional<THistoryPeriod> period;
    try {
        // folder stays empty if creating it throws, which tells the clean-up below that there is
        // nothing to delete.
        folder = CreateTimeStampFolder(GetTempFolder(QString()), kTimeStampPrefix);
        ExtractContainer(path, folder);
        period = PeriodFromDescriptor(folder);
    } catch (const std::exception &) {
        period.reset();
    }
    // This runs after both a success and a caught exception, so the extracted files are gone on
    // every return.
    if (!folder.isEmpty())
        DeleteFolderTree(folder);
    return period;
}

TUnpackedDataFile UnpackDataFile(const QString &path)
{
    TUnpackedDataFile unpacked;
    unpacked.Folder = CreateTimeStampFolder(GetTempFolder(QString()), kTimeStampPrefix);
    try {
        ExtractContainer(path, unpacked.Folder);
        for (const QString &name : ListFiles(unpacked.Folder + QStringLiteral("*.*"))) {
            // Directories in the listing are skipped; only regular files are returned.
            if (!QFileInfo(unpacked.Folder + name).isFile())
                continue;
            // A data file in UTF-8 would reach the pharmacies mis-read: refused before any request.
            RefuseUtf8File(unpacked.Folder + name);
            unpacked.Files << unpacked.Folder + name;
        }
    } catch (...) {
        // catch (...) makes any error, not only a std::exception, remove the folder before it is
        // raised again.
        DeleteFolderTree(unpacked.Folder);
        throw;
    }
    return unpacked;
}
