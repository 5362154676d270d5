/*
 * Creates the user's private temporary folder and the time-stamped work folders below it. mkdir is
 * called directly with mode 0700, so the existence, ownership and mode of each folder come from
 * the file system itself. Results carry a trailing separator, and failures raise EKCentralError
 * naming the path.
 */
#include "TempFolders.h"

#include "Errors.h"
#include "FileUtils.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kPrivateMode = 0700;

QString Native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Makes `path` a folder of the user with mode 0700, or proves that it is one.
void EnsurePrivateFolder(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    // EEXIST is tolerated because the folder may remain from an earlier run; the checks below
    // decide whether it can be used.
    if (mkdir(encoded.constData(), kPrivateMode) != 0 && errno != EEXIST)
        throw EKCentralError(QStringLiteral("Временната папка %1 не може да бъде създадена: %2")
                                 .arg(Native(path), qt_error_string(errno)));
    struct stat st;
    // lstat, not stat, so a link with the folder's name is seen as a link and refused below
    // instead of being followed.
    if (lstat(encoded.constData(), &st) != 0)
        throw EKCentralError(QStringLiteral("Временната папка %1 не е достъпна: %2")
                                 .arg(Native(path), qt_error_string(errno)));
    // Ownership is compared with the effective user id, the same id the folder name carries.
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        throw EKCentralError(QStringLiteral("Временната папка %1 не е папка на текущия потребител. "
                                            "Изтрийте я или задайте друга временна папка (TMPDIR).")
                                 .arg(Native(path)));
    // Ours: the umask or an earlier run may have left a wider mode.
    if ((st.st_mode & 07777) != kPrivateMode && chmod(encoded.constData(), kPrivateMode) != 0)
        throw EKCentralError(QStringLiteral("Правата на временната папка %1 не могат да бъдат ограничени: %2")
                                 .arg(Native(path), qt_error_string(errno)));
}

} // namespace

QString GetTempFolder(const QString &defaultFolder)
{
    // With no system path, the caller's folder is returned without any of the checks.
    QString system = QDir::tempPath();
    if (system.isEmpty())
        return defaultFolder;
    // For example, user id 1000 under "/tmp" gives "/tmp/kcentral-1000".
    const QString folder = IncludeTrailingBackslash(system) + QStringLiteral("kcentral-%1").arg(geteuid());
    EnsurePrivateFolder(folder);
    return IncludeTrailingBackslash(folder);
}

QString TimeStampText(const QDateTime &moment)
{
    // The C locale and 24-hour "hh" make the stamps sort in time order.
    return QLocale::c().toString(moment, QStringLiteral("yyyyMMddhhmmss"));
}

QString CreateTimeStampFolder(const QString &baseFolder, const QString &prefix)
{
    const QString stem = IncludeTrailingBackslash(baseFolder) + prefix + TimeStampText(QDateTime::currentDateTime());
    // Tries at most 1000 names: the stem, then "_1" through "_999". A second call within the same
    // second gets "_1".
    for (int n = 0; n < 1000; ++n) {
        const QString folder = n == 0 ? stem : stem + QStringLiteral("_%1").arg(n);
        // mkdir creates exclusively: it fails on any existing entry, a link included.
        if (mkdir(QFile::encodeName(folder).constData(), kPrivateMode) == 0)
            return IncludeTrailingBackslash(folder);
        // Any error other than a taken name ends the search at once.
        if (errno != EEXIST)
            throw EKCentralError(QStringLiteral("Временната папка %1 не може да бъде създадена: %2")
                                     .arg(Native(folder), qt_error_string(errno)));
    }
    // Reached only when all 1000 names exist.
    throw EKCentralError(QStringLiteral("Временната папка %1 не може да бъде създадена: всички имена са заети.")
                             .arg(Native(stem)));
}
