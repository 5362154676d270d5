/*
 * Encodes each line in Windows-1251 with CR LF after every one, the last included, and hands the
 * bytes to ReplaceFileWhole.
 */
#include "SaveLines.h"

#include "Cp1251.h"
#include "ReplaceFile.h"

void SaveLinesToFile(const QString &fileName, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += Cp1251::encode(line) + "\r\n";
    ReplaceFileWhole(fileName, bytes);
}
