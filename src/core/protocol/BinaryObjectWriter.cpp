/*
 * Encodes the component stream's values by appending to one growing byte array. Each public Write
 * method puts a one-byte tag first and then its payload, with lengths and integers written
 * little-endian through WriteLittleEndian. Names take a single length byte and no tag, texts are
 * encoded to Windows-1251 with a one- or four-byte length, and floats become ten-byte extendeds.
 * Because every call only appends, the caller's order of writes is exactly the stream's layout.
 */
#include "BinaryObjectWriter.h"

#include "Extended80.h"
#include "FilerErrors.h"
#include "foundation/Cp1251.h"

#include <limits>

void TBinaryObjectWriter::WriteSignature()
{
    m_bytes.append("TPF0", 4);
}

void TBinaryObjectWriter::WriteStr(const QByteArray &bytes)
{
    // The length has to fit the single length byte, and the check runs before anything is
    // appended, so a name that is too long leaves no partial bytes.
    if (bytes.size() > 255)
        throw EWriteError(QStringLiteral("Името „%1“ е по-дълго от 255 знака.").arg(Cp1251::decode(bytes)));
    m_bytes.append(char(bytes.size()));
    m_bytes.append(bytes);
}

void TBinaryObjectWriter::WriteInteger(qint64 value)
{
    // The narrowest tag wins. For example, -1 fits qint8 and is written as vaInt8 with the byte
    // FF, while 200 exceeds 127 and becomes vaInt16 with the bytes C8 00.
    if (value >= std::numeric_limits<qint8>::min() && value <= std::numeric_limits<qint8>::max()) {
        WriteValue(TValueType::vaInt8);
        WriteLittleEndian(quint64(value), 1);
    } else if (value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max()) {
        WriteValue(TValueType::vaInt16);
        WriteLittleEndian(quint64(value), 2);
    } else if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max()) {
        WriteValue(TValueType::vaInt32);
        WriteLittleEndian(quint64(value), 4);
    } else {
        WriteValue(TValueType::vaInt64);
        WriteLittleEndian(quint64(value), 8);
    }
}

void TBinaryObjectWriter::WriteIdent(const QByteArray &ident)
{
    WriteValue(TValueType::vaIdent);
    WriteStr(ident);
}

void TBinaryObjectWriter::WriteString(const QString &text)
{
    const QByteArray bytes = Cp1251::encode(text);
    // The limit is counted on the encoded bytes, not on QString characters. Windows-1251 takes one
    // byte per character, so a 256-character text gets vaLString.
    if (bytes.size() <= 255) {
        WriteValue(TValueType::vaString);
        WriteLittleEndian(quint64(bytes.size()), 1);
    } else {
        WriteValue(TValueType::vaLString);
        WriteLittleEndian(quint64(bytes.size()), 4);
    }
    m_bytes.append(bytes);
}

void TBinaryObjectWriter::WriteFloat(double value)
{
    WriteValue(TValueType::vaExtended);
    m_bytes.append(Extended80::FromDouble(value));
}

void TBinaryObjectWriter::WriteBinary(const QByteArray &bytes)
{
    // The length goes into four bytes, so the size must stay within qint32.
    if (bytes.size() > std::numeric_limits<qint32>::max())
        throw EWriteError(QStringLiteral("Двоичната стойност е по-голяма от 2 GB."));
    WriteValue(TValueType::vaBinary);
    WriteLittleEndian(quint64(bytes.size()), 4);
    m_bytes.append(bytes);
}

void TBinaryObjectWriter::WriteLittleEndian(quint64 value, int size)
{
    // The lowest byte comes first and bytes above `size` are dropped. For example, 0x1234 with
    // size 2 gives 34 12.
    for (int i = 0; i < size; ++i)
        m_bytes.append(char((value >> (8 * i)) & 0xFF));
}
