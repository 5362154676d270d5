#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Builds the bytes of a compressed file container for tests with the blocks
// of TContainerWriter; unlike the writer, it takes any name and the raw form
// lets a test write wrong lengths, sizes and counts.
class ContainerBuilder
{
public:
    ContainerBuilder &Add(const QString &name, const QByteArray &content);
    ContainerBuilder &AddRaw(qint32 nameLength, const QByteArray &nameBytes, qint32 size, const QByteArray &data);
    // Writes this count instead of the number of entries added.
    ContainerBuilder &Count(qint32 count);

    QByteArray Bytes() const;

    static QByteArray Int32(qint32 value);
    static QByteArray ZlibStream(const QByteArray &content);

private:
    QByteArray m_entries;
    qint32 m_added = 0;
    std::optional<qint32> m_count;
};
