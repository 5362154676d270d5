/*
 * Reads values from a byte buffer that starts with the TPF0 signature, keeping a cursor in
 * m_position that each read advances. Every read goes through PeekByte or ReadBytes, which check
 * the remaining length and raise EReadError rather than read past the end. Integers are
 * little-endian and sign-extended. A string's value tag selects its length prefix (one byte or
 * four) and its decoding: Windows-1251, UTF-8 or UTF-16LE. ReadSignature checks the signature and
 * places the cursor after it.
 */
#include "BinaryObjectReader.h"

#include "Extended80.h"
#include "FilerErrors.h"
#include "foundation/Cp1251.h"

void TBinaryObjectReader::ReadSignature()
{
    if (m_bytes.size() < 4 || !m_bytes.startsWith("TPF0"))
        throw EReadError(QStringLiteral("Невалиден формат на записа: липсва сигнатурата TPF0."));
    m_position = 4;
}

quint8 TBinaryObjectReader::PeekByte() const
{
    if (m_position >= m_bytes.size())
        throw EReadError(QStringLiteral("Записът е непълен: свършва на позиция %1.").arg(m_position));
    return quint8(m_bytes.at(m_position));
}

quint8 TBinaryObjectReader::ReadByte()
{
    const quint8 byte = PeekByte();
    ++m_position;
    return byte;
}

QByteArray TBinaryObjectReader::ReadBytes(qint64 count)
{
    // Comparing count with the bytes left, rather than adding count to the position, cannot
    // overflow for huge counts; a negative count fails too.
    if (count < 0 || count > m_bytes.size() - m_position)
        throw EReadError(QStringLiteral("Записът е непълен: на позиция %1 се очакват %2 байта, а остават %3.")
                             .arg(m_position)
                             .arg(count)
                             .arg(m_bytes.size() - m_position));
    const QByteArray bytes = m_bytes.mid(m_position, count);
    m_position += count;
    return bytes;
}

qint64 TBinaryObjectReader::ReadLittleEndian(int size)
{
    const QByteArray bytes = ReadBytes(size);
    quint64 value = 0;
    // Bytes are folded from the last to the first, so the bytes 34 12 read as 0x1234. For size 2,
    // unused is 48: shifting 0xFFFE left and then arithmetically right gives -2. Size 8 needs no
    // extension.
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(i));
    // Sign-extend the narrower integers.
    const int unused = 64 - 8 * size;
    return unused > 0 ? qint64(value << unused) >> unused : qint64(value);
}

qint64 TBinaryObjectReader::ReadIntegerPayload(TValueType type)
{
    switch (type) {
    case TValueType::vaInt8:
        return ReadLittleEndian(1);
    case TValueType::vaInt16:
        return ReadLittleEndian(2);
    case TValueType::vaInt32:
        return ReadLittleEndian(4);
    case TValueType::vaInt64:
        return ReadLittleEndian(8);
    default:
        throw EReadError(QStringLiteral("Стойност с етикет %1 не е цяло число.").arg(int(type)));
    }
}

QString TBinaryObjectReader::ReadStringPayload(TValueType type)
{
    switch (type) {
    case TValueType::vaString:
        // A short string has a one-byte length, so it holds at most 255 bytes.
        return Cp1251::decode(ReadBytes(ReadByte()));
    case TValueType::vaLString:
        // The quint32 cast reads the four-byte length as unsigned, so a value of 2^31 or more is
        // not taken as negative. ReadBytes still refuses a length longer than the remaining bytes.
        return Cp1251::decode(ReadBytes(qint64(quint32(ReadLittleEndian(4)))));
    case TValueType::vaUTF8String:
        return QString::fromUtf8(ReadBytes(qint64(quint32(ReadLittleEndian(4)))));
    case TValueType::vaWString:
    case TValueType::vaUString: {
        // The length counts UTF-16 code units of two bytes each, low byte first; the bytes 41 00
        // give 'A'.
        const QByteArray units = ReadBytes(2 * qint64(quint32(ReadLittleEndian(4))));
        QString text(units.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i)
            text[i] = QChar(char16_t(quint8(units.at(2 * i)) | (quint8(units.at(2 * i + 1)) << 8)));
        return text;
    }
    default:
        throw EReadError(QStringLiteral("Стойност с етикет %1 не е текст.").arg(int(type)));
    }
}

double TBinaryObjectReader::ReadExtendedPayload()
{
    return Extended80::ToDouble(ReadBytes(Extended80::Size).constData());
}

QByteArray TBinaryObjectReader::ReadBinaryPayload()
{
    return ReadBytes(qint64(quint32(ReadLittleEndian(4))));
}
