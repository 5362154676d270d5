#pragma once

#include "ValueType.h"

#include <QByteArray>
#include <QString>

// Appends the values of the component stream to a byte array, each with its tag.
class TBinaryObjectWriter
{
public:
    const QByteArray &Bytes() const { return m_bytes; }

    void WriteSignature();
    void WriteValue(TValueType type) { m_bytes.append(char(type)); }
    // Length byte and bytes, without a tag: class, component and property
    // names. More than 255 bytes is an EWriteError.
    void WriteStr(const QByteArray &bytes);
    // The smallest of the 8/16/32-bit tags that holds `value`; the 64-bit tag beyond.
    void WriteInteger(qint64 value);
    void WriteBoolean(bool value) { WriteValue(value ? TValueType::vaTrue : TValueType::vaFalse); }
    void WriteIdent(const QByteArray &ident);
    // Windows-1251 text: the short tag up to 255 bytes, the long tag beyond.
    void WriteString(const QString &text);
    void WriteFloat(double value);
    void WriteBinary(const QByteArray &bytes);

private:
    void WriteLittleEndian(quint64 value, int size);

    QByteArray m_bytes;
};
