#include "SaveLines.h"

#include "Cp1251.h"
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

// Writes `bytes` into a new file beside `fileName` and renames it over the
// name only when it is complete and on disk: the entry of that name (a
// read-only file, or a link, whose target is never touched) stays as it was
// until then, and a failed write leaves it so.
void ReplaceWhole(const QString &fileName, const QByteArray &bytes)
{
    QTemporaryFile part(QFileInfo(fileName).absolutePath() + QStringLiteral("/.kc_save_XXXXXX"));
    if (!part.open())
        Fail(fileName, part.errorString());
    if (part.write(bytes) != bytes.size() || !part.flush() || ::fsync(part.handle()) != 0)
        Fail(fileName, part.errorString().isEmpty() ? qt_error_string(errno) : part.errorString());
    part.close();
    // A new file gets the usual mode, not the temporary file's private one.
    part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    if (std::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(fileName).constData()) != 0)
        Fail(fileName, qt_error_string(errno));
    part.setAutoRemove(false);
}

} // namespace

void SaveLinesToFile(const QString &fileName, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += Cp1251::encode(line) + "\r\n";
    ReplaceWhole(fileName, bytes);
}
