/*
 * Provides POSIX file helpers: deleting a file or a whole tree without following symbolic links,
 * listing and deleting entries by a Windows-style mask, adding a trailing separator, and durable
 * writing. ListFiles and DeleteFilesByMask share Split and MaskPattern, which cut the mask at its
 * last "/" and turn the wildcard part into an anchored, case-insensitive regular expression.
 * WriteFileAtomically runs both DeferredSync phases for one file.
 */
#include "FileUtils.h"

#include "DeferredSync.h"
#include "Errors.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QChar kSeparator = QLatin1Char('/');

// Deletes the contents of the directory `name` (relative to `parentFd`),
// then the directory. Works on descriptors so that no entry is reached
// through a symbolic link.
void DeleteTreeAt(int parentFd, const char *name, bool &failed)
{
    struct stat st;
    if (fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) {
        failed = true;
        return;
    }
    // Without owner read, write and search rights the directory could not be opened or emptied. A
    // failure to add them shows up in the steps that follow.
    if ((st.st_mode & S_IRWXU) != S_IRWXU)
        fchmodat(parentFd, name, (st.st_mode & 07777) | S_IRWXU, AT_SYMLINK_NOFOLLOW); // best effort
    const int fd = openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR *dir = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0)
            close(fd);
        failed = true;
        return;
    }
    // The enumeration runs to its end; after a failure nothing more is deleted.
    while (const dirent *entry = readdir(dir)) {
        if (failed || qstrcmp(entry->d_name, ".") == 0 || qstrcmp(entry->d_name, "..") == 0)
            continue;
        struct stat est;
        if (fstatat(fd, entry->d_name, &est, AT_SYMLINK_NOFOLLOW) != 0)
            failed = true;
        else if (S_ISDIR(est.st_mode))
            DeleteTreeAt(fd, entry->d_name, failed);
        else if (unlinkat(fd, entry->d_name, 0) != 0)
            failed = true;
    }
    closedir(dir);
    // The directory is removed only when every entry went, because unlinkat with AT_REMOVEDIR
    // fails on a folder that is not empty.
    if (!failed && unlinkat(parentFd, name, AT_REMOVEDIR) != 0)
        failed = true;
}

// Windows-style wildcards: "*" any run, "?" any one character, nothing else
// special; "*.*" means every name.
QRegularExpression MaskPattern(const QString &mask)
{
    if (mask == QLatin1String("*.*"))
        return QRegularExpression(QStringLiteral("^.*$"), QRegularExpression::DotMatchesEverythingOption);
    QString rx;
    for (QChar c : mask) {
        if (c == QLatin1Char('*'))
            rx += QLatin1String(".*");
        else if (c == QLatin1Char('?'))
            rx += QLatin1Char('.');
        else
            rx += QRegularExpression::escape(QString(c));
    }
    // Every other character is escaped, so a mask such as "a+b.txt" matches only that name,
    // ignoring case.
    return QRegularExpression(QRegularExpression::anchoredPattern(rx), QRegularExpression::CaseInsensitiveOption |
                                                                           QRegularExpression::DotMatchesEverythingOption);
}

struct SplitMask
{
    QString folder; // with a trailing separator, or empty for the current folder
    QString pattern;
};

SplitMask Split(const QString &mask)
{
    const qsizetype slash = mask.lastIndexOf(kSeparator);
    return {mask.left(slash + 1), mask.mid(slash + 1)};
}

} // namespace

QString IncludeTrailingBackslash(const QString &path)
{
    if (path.isEmpty() || path.endsWith(kSeparator))
        return path;
    return path + kSeparator;
}

bool ForceDeleteFile(const QString &name)
{
    const QByteArray path = QFile::encodeName(name);
    struct stat st;
    // lstat examines the link itself, so a symbolic link is unlinked rather than its target. A
    // directory, a missing name or an empty name returns false.
    if (name.isEmpty() || lstat(path.constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    return unlink(path.constData()) == 0;
}

bool DeleteFolderTree(const QString &folder)
{
    QString path = folder;
    // Trailing separators are dropped, but a lone "/" is kept so that the next check refuses the
    // root.
    while (path.size() > 1 && path.endsWith(kSeparator))
        path.chop(1); // "link/" would name the link's target
    if (path.isEmpty() || path == kSeparator)
        return false;
    const QByteArray encoded = QFile::encodeName(path);
    struct stat st;
    if (lstat(encoded.constData(), &st) != 0)
        return false;
    // A symbolic link to a folder is removed as a link, and its target's contents stay.
    if (S_ISLNK(st.st_mode))
        return unlink(encoded.constData()) == 0;
    bool failed = false;
    DeleteTreeAt(AT_FDCWD, encoded.constData(), failed);
    return !failed;
}

QStringList ListFiles(const QString &mask)
{
    const SplitMask parts = Split(mask);
    // A mask ending in "/" has no pattern and lists nothing.
    if (parts.pattern.isEmpty())
        return {};
    const QRegularExpression pattern = MaskPattern(parts.pattern);
    const QDir dir(parts.folder.isEmpty() ? QStringLiteral(".") : parts.folder);
    QStringList names;
    // Hidden and system entries and folders are included, sorted by name.
    for (const QString &name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        if (pattern.match(name).hasMatch())
            names.append(name);
    return names;
}

void DeleteFilesByMask(const QString &mask)
{
    const SplitMask parts = Split(mask);
    for (const QString &name : ListFiles(mask))
        ForceDeleteFile(parts.folder + name);
}

void WriteFileAtomically(const QString &fileName, const QByteArray &bytes)
{
    WriteFileUnsynced(fileName, bytes);
    SyncFiles({fileName});
}

void SyncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // errno is captured before close, so the message reports the open or fsync failure.
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        throw EKCentralError(QStringLiteral("Грешка при записа на папката „%1“: %2")
                                 .arg(folder, QString::fromLocal8Bit(std::strerror(error))));
}
