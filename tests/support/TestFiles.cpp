/*
 * Reads and writes whole files as raw bytes, and throws std::runtime_error naming the file when an
 * open fails or a write comes up short.
 */
#include "TestFiles.h"

#include <QFile>

#include <stdexcept>

QByteArray ReadFileBytes(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + fileName.toStdString());
    return file.readAll();
}

void WriteFileBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + fileName.toStdString());
}
