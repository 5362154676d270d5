/*
 * Converts between Windows-1251 and UTF-16 through two lookup tables, built once on first use by
 * decoding all 256 bytes with Qt's converter. Encoding looks each UTF-16 unit up in the reverse
 * table and throws at the first one that has no byte. Decoding maps each byte through the forward
 * table and cannot fail. encodeForLog encodes character by character when the whole text cannot be
 * encoded.
 */
#include "Cp1251.h"

#include "Errors.h"

#include <QStringDecoder>

#include <array>

namespace Cp1251 {

namespace {

// The code page's tables, taken once from Qt's converter: byte → character,
// and character → byte + 1 (0 where the code page has no such character).
struct Tables
{
    Tables()
    {
        QByteArray bytes(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            bytes[b] = char(b);
        QStringDecoder decoder("windows-1251");
        const QString chars = decoder.decode(bytes);
        Q_ASSERT(chars.size() == 256);
        // Storing byte + 1 keeps 0 free to mean "not in the code page", because byte 0x00 is
        // itself a valid mapping.
        toByte.fill(0);
        for (int b = 0; b < 256; ++b) {
            toChar[b] = chars.at(b).unicode();
            // Should a converter decode the undefined byte 0x98 to the
            // replacement character, that character encodes to nothing.
            if (toChar[b] != QChar::ReplacementCharacter)
                toByte[toChar[b]] = quint16(b + 1);
        }
    }
    std::array<char16_t, 256> toChar{};
    // There is one slot per UTF-16 code unit, so any QChar indexes it directly. Surrogate units
    // keep 0, so characters outside the BMP never encode.
    std::array<quint16, 65536> toByte{};
};

const Tables &CodePage()
{
    // A function-local static is initialised once, in a thread-safe way, on first use.
    static const Tables tables;
    return tables;
}

// The index of the first character the code page cannot hold, or -1.
qsizetype firstUnencodable(const QString &text)
{
    const Tables &tables = CodePage();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (tables.toByte[text.at(i).unicode()] == 0)
            return i;
    return -1;
}

} // namespace

QByteArray encode(const QString &text)
{
    const Tables &tables = CodePage();
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const quint16 byte = tables.toByte[text.at(i).unicode()];
        if (byte == 0) {
            // The code unit is shown as four uppercase hex digits, so 0x3a9 becomes U+03A9.
            const QString hex = QString::number(text.at(i).unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
            throw EConvertError(
                QStringLiteral("Текстът съдържа знак, който не може да се запише в кодова таблица Windows-1251 (U+%1).")
                    .arg(hex));
        }
        out[i] = char(byte - 1);
    }
    return bytes;
}

QString decode(const QByteArray &bytes)
{
    const Tables &tables = CodePage();
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(tables.toChar[uchar(bytes.at(i))]);
    return text;
}

bool canEncode(const QString &text)
{
    return firstUnencodable(text) < 0;
}

} // namespace Cp1251

namespace Cp1251 {

QByteArray encodeForLog(const QString &text)
{
    if (canEncode(text))
        return encode(text);
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A surrogate pair is reported as one code point. A high surrogate at the end of the text,
        // or a lone low surrogate, falls to the last branch and is printed as a single code unit.
        if (c.isHighSurrogate() && i + 1 < text.size()) {
            const char32_t code = QChar::surrogateToUcs4(c, text.at(++i));
            // Code points above U+FFFF already have at least five hex digits, so no padding is
            // needed.
            out += "<U+" + QByteArray::number(uint(code), 16).toUpper() + '>';
        } else if (canEncode(QString(c))) {
            out += encode(QString(c));
        } else {
            out += "<U+" + QByteArray::number(c.unicode(), 16).toUpper().rightJustified(4, '0') + '>';
        }
    }
    return out;
}

} // namespace Cp1251
