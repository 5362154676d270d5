/*
 * Collects the container's entries as ready bytes, one after another. Bytes puts the entry count
 * in front of them only at the end, so Count may be called at any point.
 */
#include "ContainerBuilder.h"

#include "foundation/ContainerWriter.h"
#include "foundation/Cp1251.h"

ContainerBuilder &ContainerBuilder::Add(const QString &name, const QByteArray &content)
{
    // The name goes in as Windows-1251 bytes with their byte count, and the size written is that
    // of the uncompressed content, taken before compression.
    const QByteArray nameBytes = Cp1251::encode(name);
    return AddRaw(qint32(nameBytes.size()), nameBytes, qint32(content.size()), ZlibStream(content));
}

ContainerBuilder &ContainerBuilder::AddRaw(qint32 nameLength, const QByteArray &nameBytes, qint32 size,
                                           const QByteArray &data)
{
    // Each entry is laid out as name length, name, size, data, with nothing checked, so a test can
    // write lengths that do not match.
    m_entries += Int32(nameLength) + nameBytes + Int32(size) + data;
    ++m_added;
    return *this;
}

ContainerBuilder &ContainerBuilder::Count(qint32 count)
{
    m_count = count;
    return *this;
}

QByteArray ContainerBuilder::Bytes() const
{
    // With two Adds and Count(5), the count written is 5; without Count, it is 2.
    return Int32(m_count.value_or(m_added)) + m_entries;
}

QByteArray ContainerBuilder::Int32(qint32 value)
{
    return TContainerWriter::Int32Bytes(value);
}

QByteArray ContainerBuilder::ZlibStream(const QByteArray &content)
{
    return TContainerWriter::ZlibStream(content);
}
