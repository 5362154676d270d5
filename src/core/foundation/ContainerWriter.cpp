/*
 * Builds a container in memory. Each Add checks the name with the same rule the extractor applies,
 * then appends the name length, the Windows-1251 name, the size and a zlib stream to one growing
 * buffer and counts the entry. Bytes puts the count in front, and Save passes the result to
 * WriteFileAtomically, so nothing reaches the disk before Save.
 */
#include "ContainerWriter.h"

#include "Container.h"
#include "Cp1251.h"
#include "Errors.h"
#include "FileUtils.h"
#include "SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <limits>

void TContainerWriter::Add(const QString &name, const QByteArray &content)
{
    if (!IsContainerEntryName(name))
        throw EKCentralError(QStringLiteral("Недопустимо име на файл в компресиран файл: „%1“.").arg(name));
    // The stored size is a signed 32-bit field, so larger content cannot be described.
    if (content.size() > std::numeric_limits<qint32>::max())
        throw EKCentralError(QStringLiteral("Файлът „%1“ е твърде голям за компресиран файл.").arg(name));
    // IsContainerEntryName has already shown that the code page holds every character, so encode
    // cannot throw here.
    const QByteArray nameBytes = Cp1251::encode(name);
    m_entries += Int32Bytes(qint32(nameBytes.size())) + nameBytes + Int32Bytes(qint32(content.size())) +
                 ZlibStream(content);
    ++m_count;
}

void TContainerWriter::AddFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EKCentralError(QStringLiteral("Файлът %1 не може да бъде отворен: %2")
                                 .arg(QDir::toNativeSeparators(fileName),
                                      BulgarianSystemError(file.errorString())));
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EKCentralError(QStringLiteral("Грешка при четене на файла %1: %2")
                                 .arg(QDir::toNativeSeparators(fileName),
                                      BulgarianSystemError(file.errorString())));
    Add(QFileInfo(fileName).fileName(), content);
}

QByteArray TContainerWriter::Bytes() const
{
    return Int32Bytes(m_count) + m_entries;
}

void TContainerWriter::Save(const QString &containerFile) const
{
    WriteFileAtomically(containerFile, Bytes());
}

QByteArray TContainerWriter::Int32Bytes(qint32 value)
{
    // Casting to unsigned first keeps the shifts well defined for negative values; for example -1
    // becomes FF FF FF FF and 258 becomes 02 01 00 00.
    const quint32 v = quint32(value);
    const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    return QByteArray(bytes, 4);
}

QByteArray TContainerWriter::ZlibStream(const QByteArray &content)
{
    // compressBound gives the worst-case output size, and the buffer is then cut to the length
    // compress2 reports.
    uLongf length = compressBound(uLong(content.size()));
    QByteArray out(qsizetype(length), '\0');
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &length, reinterpret_cast<const Bytef *>(content.constData()),
                  uLong(content.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw EKCentralError(QStringLiteral("Компресирането не успя (zlib)."));
    out.truncate(qsizetype(length));
    return out;
}

void WriteContainer(const QString &containerFile, const QStringList &files)
{
    TContainerWriter writer;
    for (const QString &file : files)
        writer.AddFile(file);
    writer.Save(containerFile);
}
