#include "SaveLines.h"

#include "Cp1251.h"
#include "Errors.h"
#include "FileUtils.h"

#include <QFileInfo>

void SaveLinesToFile(const QString &fileName, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += Cp1251::encode(line) + "\r\n";

    const QFileInfo existing(fileName);
    const bool readOnly = existing.exists() && !existing.permissions().testFlag(QFileDevice::WriteOwner);
    if ((existing.isSymLink() || readOnly) && !ForceDeleteFile(fileName))
        throw EKCentralError(QStringLiteral("Файлът „%1“ не може да бъде изтрит.").arg(fileName));

    WriteFileAtomically(fileName, bytes);
}
