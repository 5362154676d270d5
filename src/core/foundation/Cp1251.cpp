#include "Cp1251.h"

#include "Errors.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace Cp1251 {

namespace {

// Finds the first character that does not survive an encode-decode round trip.
qsizetype firstUnencodable(const QString &text, const QByteArray &bytes)
{
    const QString back = decode(bytes);
    if (back.size() != text.size()) {
        // Surrogate pairs shrink to one byte: walk the text to find the culprit.
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text.at(i).isSurrogate())
                return i;
        return 0;
    }
    for (qsizetype i = 0; i < text.size(); ++i)
        if (back.at(i) != text.at(i))
            return i;
    return -1;
}

} // namespace

QByteArray encode(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError() || firstUnencodable(text, bytes) >= 0) {
        const qsizetype at = firstUnencodable(text, bytes);
        const uint code = at >= 0 && at < text.size() ? text.at(at).unicode() : 0;
        const QString hex = QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0'));
        throw EConvertError(QStringLiteral("Текстът съдържа знак, който не може да се запише в кодова таблица Windows-1251 (U+%1).").arg(hex));
    }
    return bytes;
}

QString decode(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1251");
    return decoder.decode(bytes);
}

bool canEncode(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    const QByteArray bytes = encoder.encode(text);
    return !encoder.hasError() && firstUnencodable(text, bytes) < 0;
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
        if (c.isHighSurrogate() && i + 1 < text.size()) {
            const char32_t code = QChar::surrogateToUcs4(c, text.at(++i));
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
