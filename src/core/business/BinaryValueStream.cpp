/*
 * Turns values into a tagged byte sequence and back. Each Write call appends a kind byte and a
 * little-endian payload to the writer's buffer. Each Read call checks the next kind byte, reads
 * the payload and moves past both, so values must be read back in the order and with the kinds
 * they were written. A kind mismatch, a short buffer or a bad payload throws EValueStreamError,
 * whose message names the byte position and the kind of value.
 */
#include "BinaryValueStream.h"

#include <QStringDecoder>

#include <cstring>

namespace {

constexpr char kBoolean = 'B';
constexpr char kDouble = 'D';
constexpr char kCurrency = 'C';
constexpr char kInteger = 'I';
constexpr char kString = 'S';

// Gives the Bulgarian name of a kind for error messages; an unknown kind byte is shown by its
// unsigned code, 0 to 255.
QString KindName(char kind)
{
    switch (kind) {
    case kBoolean: return QStringLiteral("логическа стойност");
    case kDouble: return QStringLiteral("число с плаваща запетая");
    case kCurrency: return QStringLiteral("парична сума");
    case kInteger: return QStringLiteral("цяло число");
    case kString: return QStringLiteral("текст");
    default: return QStringLiteral("непознат вид стойност (код %1)").arg(int(quint8(kind)));
    }
}

[[noreturn]] void RaiseTruncated(char kind, qsizetype position)
{
    throw EValueStreamError(
        QStringLiteral("Потокът от стойности е прекъснат: на позиция %1 липсва %2.").arg(position).arg(KindName(kind)));
}

} // namespace

// Writes the lowest byte first: 0x01020304 with size 4 appends 04 03 02 01. Bytes above `size` are
// dropped.
void TBinaryValueWriter::WriteLittleEndian(quint64 value, int size)
{
    for (int i = 0; i < size; ++i)
        m_bytes.append(char((value >> (8 * i)) & 0xFF));
}

void TBinaryValueWriter::WriteBoolean(bool value)
{
    m_bytes.append(kBoolean);
    m_bytes.append(char(value ? 1 : 0));
}

void TBinaryValueWriter::WriteDouble(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    m_bytes.append(kDouble);
    WriteLittleEndian(bits, 8);
}

void TBinaryValueWriter::WriteCurrency(TMoney value)
{
    m_bytes.append(kCurrency);
    WriteLittleEndian(quint64(value.Units()), 8);
}

void TBinaryValueWriter::WriteInteger(qint32 value)
{
    m_bytes.append(kInteger);
    // Goes through quint32, so -1 is written as FF FF FF FF, and ReadInteger reads it back as -1.
    WriteLittleEndian(quint32(value), 4);
}

void TBinaryValueWriter::WriteString(const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    m_bytes.append(kString);
    // The length counts UTF-8 bytes, not characters: "ab" becomes 'S', 02 00 00 00, 'a', 'b'.
    WriteLittleEndian(quint32(utf8.size()), 4);
    m_bytes.append(utf8);
}

void TBinaryValueReader::ExpectKind(char kind)
{
    if (AtEnd())
        RaiseTruncated(kind, m_position);
    const char found = m_bytes.at(m_position);
    if (found != kind)
        throw EValueStreamError(QStringLiteral("Потокът от стойности съдържа %1 на позиция %2, а се очаква %3.")
                                    .arg(KindName(found))
                                    .arg(m_position)
                                    .arg(KindName(kind)));
    ++m_position;
}

quint64 TBinaryValueReader::ReadLittleEndian(int size, char kind)
{
    // The check comes before any byte is read, so on a short buffer the position still points
    // where the payload begins, and the error reports that position.
    if (m_bytes.size() - m_position < size)
        RaiseTruncated(kind, m_position);
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
        value |= quint64(quint8(m_bytes.at(m_position + i))) << (8 * i);
    m_position += size;
    return value;
}

bool TBinaryValueReader::ReadBoolean()
{
    ExpectKind(kBoolean);
    const quint64 value = ReadLittleEndian(1, kBoolean);
    // Only 0 and 1 are accepted; the reported position is one back, at the bad byte.
    if (value > 1)
        throw EValueStreamError(
            QStringLiteral("Невалидна логическа стойност %1 на позиция %2.").arg(value).arg(m_position - 1));
    return value == 1;
}

double TBinaryValueReader::ReadDouble()
{
    ExpectKind(kDouble);
    const quint64 bits = ReadLittleEndian(8, kDouble);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TMoney TBinaryValueReader::ReadCurrency()
{
    ExpectKind(kCurrency);
    return TMoney::FromUnits(qint64(ReadLittleEndian(8, kCurrency)));
}

qint32 TBinaryValueReader::ReadInteger()
{
    ExpectKind(kInteger);
    return qint32(quint32(ReadLittleEndian(4, kInteger)));
}

QString TBinaryValueReader::ReadString()
{
    ExpectKind(kString);
    // This is the position after the kind byte, so errors about this text point at its length
    // field.
    const qsizetype start = m_position;
    const quint64 length = ReadLittleEndian(4, kString);
    // A length that runs past the end of the buffer is reported as truncation; the text is never
    // read in part.
    if (length > quint64(m_bytes.size() - m_position))
        RaiseTruncated(kString, start);
    const QByteArray bytes = m_bytes.mid(m_position, qsizetype(length));
    // A leading U+FEFF belongs to the text: it is kept, never taken for a byte order mark.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw EValueStreamError(QStringLiteral("Текстът на позиция %1 не е валиден UTF-8.").arg(start));
    m_position += qsizetype(length);
    return text;
}
