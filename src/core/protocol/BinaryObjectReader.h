#pragma once

#include "ValueType.h"

#include <QByteArray>
#include <QString>

// Reads the values of the component stream from a byte array. Every read
// checks the bytes left: a stream cut short is an EReadError, never a read
// past its end.
class TBinaryObjectReader
{
public:
    explicit TBinaryObjectReader(const QByteArray &bytes) : m_bytes(bytes) {}

    qsizetype Position() const { return m_position; }
    // EReadError unless the next four bytes are "TPF0".
    void ReadSignature();
    quint8 PeekByte() const;
    TValueType ReadValue() { return TValueType(ReadByte()); }
    // Length byte and bytes: class, component and property names.
    QByteArray ReadStr() { return ReadBytes(ReadByte()); }
    // The payload of an integer tag (8 to 64 bits).
    qint64 ReadIntegerPayload(TValueType type);
    // The payload of a text tag (short, long, UTF-16 and UTF-8 texts).
    QString ReadStringPayload(TValueType type);
    double ReadExtendedPayload();
    QByteArray ReadBinaryPayload();

    quint8 ReadByte();
    qint64 ReadLittleEndian(int size);
    QByteArray ReadBytes(qint64 count);

private:
    QByteArray m_bytes;
    qsizetype m_position = 0;
};
