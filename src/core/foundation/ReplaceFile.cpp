/*
 * Replaces a file as a whole: the bytes go into a hidden temporary file in the same folder, are
 * forced to disk, and only then is that file renamed over the target. Every failure goes through
 * Fail as an EKCentralError that names the file.
 */
#include "ReplaceFile.h"

#include "Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const QString &fileName, const QString &reason)
{
    throw EKCentralError(QStringLiteral("Грешка при записа на файла „%1“: %2").arg(fileName, reason));
}

} // namespace

void ReplaceFileWhole(const QString &fileName, const QByteArray &bytes)
{
    // The temporary file sits in the target's folder so that the rename stays within one file
    // system.
    QTemporaryFile part(QFileInfo(fileName).absolutePath() + QStringLiteral("/.kc_save_XXXXXX"));
    if (!part.open())
        Fail(fileName, part.errorString());
    // fsync before rename puts the content on disk before the name points at it; errno supplies
    // the reason when Qt gives no text.
    if (part.write(bytes) != bytes.size() || !part.flush() || ::fsync(part.handle()) != 0)
        Fail(fileName, part.errorString().isEmpty() ? qt_error_string(errno) : part.errorString());
    part.close();
    // Mode 0644 replaces the temporary file's own mode.
    part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    if (std::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(fileName).constData()) != 0)
        Fail(fileName, qt_error_string(errno));
    // This is reached only after the rename succeeds. Any throw before it leaves auto-removal on,
    // so the partial file is deleted.
    part.setAutoRemove(false);
}
