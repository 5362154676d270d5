/*
 * Splits durable writing into two phases built on POSIX calls. WriteFileUnsynced creates a
 * uniquely named sibling with O_EXCL, writes it, copies the old file's mode and renames it over
 * the target. SyncFiles later runs fdatasync on each file and fsync on each distinct folder once.
 * Callers run SyncFiles after all the writes, before the files are expected to survive a crash.
 */
#include "DeferredSync.h"

#include "Errors.h"
#include "FileUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void RaiseFileError(const QString &fileName, int error)
{
    throw EKCentralError(QStringLiteral("Грешка при записа на файла „%1“: %2").arg(fileName, Reason(error)));
}

QString TemporaryName(const QString &fileName)
{
    // Six characters from an alphabet of 62 give about 5.7e10 names, so a collision is rare and
    // the caller retries on EEXIST.
    static const QLatin1String letters("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(letters[int(QRandomGenerator::global()->bounded(letters.size()))]);
    return fileName + QLatin1Char('.') + suffix;
}

bool WriteAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        // A write interrupted by a signal is retried. A return of zero counts as failure, so the
        // loop cannot spin forever.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

void WriteFileUnsynced(const QString &fileName, const QByteArray &bytes)
{
    QString temporary;
    int fd = -1;
    // Up to 100 names are tried. Only EEXIST moves on to the next name; any other open error is
    // raised at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = TemporaryName(fileName);
        fd = ::open(QFile::encodeName(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            RaiseFileError(fileName, errno);
    }
    if (fd < 0)
        RaiseFileError(fileName, EEXIST);
    // A file that is replaced keeps its permissions (an INI with a password may be private).
    struct stat existing;
    if (::stat(QFile::encodeName(fileName).constData(), &existing) == 0)
        ::fchmod(fd, existing.st_mode & 07777);
    const bool written = WriteAll(fd, bytes);
    // errno is saved right after writing because close may overwrite it. A close error replaces it
    // only when the write succeeded.
    int error = errno;
    const bool closed = ::close(fd) == 0;
    if (written && !closed)
        error = errno;
    if (!written || !closed
        || (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(fileName).constData()) != 0
            && ((error = errno), true))) {
        ::unlink(QFile::encodeName(temporary).constData());
        RaiseFileError(fileName, error);
    }
}

void SyncFiles(const QStringList &fileNames)
{
    QSet<QString> folders;
    for (const QString &fileName : fileNames) {
        const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
        const bool synced = fd >= 0 && ::fdatasync(fd) == 0;
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        if (!synced)
            RaiseFileError(fileName, error);
        // A set means that a folder holding several files is synced once, which makes the renamed
        // entries durable.
        folders << QFileInfo(fileName).absolutePath();
    }
    for (const QString &folder : std::as_const(folders))
        SyncFolder(folder);
}
