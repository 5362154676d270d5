/*
 * Takes one named entry out of a container. The whole container is extracted into a private
 * temporary folder, which QTemporaryDir removes on return or throw, and the first file whose name
 * matches without regard to case is copied over the target.
 */
#include "Container.h"

#include "Errors.h"
#include "FileUtils.h"
#include "ReplaceFile.h"
#include "TempFolders.h"

#include <QFile>
#include <QTemporaryDir>

bool ExtractContainerEntry(const QString &containerFile, const QString &entryName, const QString &targetFile)
{
    QTemporaryDir staging(GetTempFolder(QString()) + QStringLiteral("kcentry_XXXXXX"));
    if (!staging.isValid())
        throw EKCentralError(QStringLiteral("Временната директория не може да бъде създадена: %1").arg(staging.errorString()));
    const QString folder = staging.path() + QLatin1Char('/');
    ExtractContainer(containerFile, folder);
    // ListFiles returns the names sorted by name, so when entries differ only in case, the first
    // one in that order is used.
    for (const QString &name : ListFiles(folder + QStringLiteral("*.*"))) {
        if (name.compare(entryName, Qt::CaseInsensitive) != 0)
            continue;
        QFile entry(folder + name);
        if (!entry.open(QIODevice::ReadOnly))
            throw EKCentralError(QStringLiteral("Файлът %1 не може да бъде отворен: %2").arg(name, entry.errorString()));
        ReplaceFileWhole(targetFile, entry.readAll());
        return true;
    }
    return false;
}
