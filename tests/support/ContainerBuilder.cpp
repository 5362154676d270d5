#include "ContainerBuilder.h"

#include "foundation/Cp1251.h"

#include <zlib.h>

#include <stdexcept>

ContainerBuilder &ContainerBuilder::Add(const QString &name, const QByteArray &content)
{
    const QByteArray nameBytes = Cp1251::encode(name);
    return AddRaw(qint32(nameBytes.size()), nameBytes, qint32(content.size()), ZlibStream(content));
}

ContainerBuilder &ContainerBuilder::AddRaw(qint32 nameLength, const QByteArray &nameBytes, qint32 size,
                                           const QByteArray &data)
{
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
    return Int32(m_count.value_or(m_added)) + m_entries;
}

QByteArray ContainerBuilder::Int32(qint32 value)
{
    const quint32 v = quint32(value);
    const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    return QByteArray(bytes, 4);
}

QByteArray ContainerBuilder::ZlibStream(const QByteArray &content)
{
    uLongf length = compressBound(uLong(content.size()));
    QByteArray out(qsizetype(length), '\0');
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &length, reinterpret_cast<const Bytef *>(content.constData()),
                  uLong(content.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("compress2 failed");
    out.truncate(qsizetype(length));
    return out;
}
