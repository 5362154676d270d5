/*
 * Upper-cases text under Windows-1251 rules with a lookup table that is built once, on first use.
 * The table maps each code point below 0x500 to its upper-case form, but only when both forms are
 * characters of the code page. ASCII letters are handled directly, without the table. HasCyrillic
 * and RequireWin1251FileName are plain checks against the same code page.
 */
#include "Win1251Text.h"

#include "Cp1251.h"
#include "Errors.h"

#include <QStringDecoder>

#include <array>

namespace {

// Every character of Windows-1251 lies below U+0500 or is a sign without case
// (dashes, quotes, "№", "€", "™"), so a table of the first 0x500 code points
// covers all letters that can change.
constexpr char16_t kTableSize = 0x500;

struct UpperTable
{
    std::array<char16_t, kTableSize> upper{};

    UpperTable()
    {
        for (char16_t c = 0; c < kTableSize; ++c)
            upper[c] = c;
        QByteArray all(256, '\0');
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        // Decoding all 256 byte values gives the code page's repertoire; any replacement character
        // among them is skipped by the next loop.
        const QString chars = QStringDecoder("windows-1251").decode(all);
        std::array<bool, kTableSize> inCodePage{};
        for (QChar c : chars)
            if (c.unicode() < kTableSize && c != QChar::ReplacementCharacter)
                inCodePage[c.unicode()] = true;
        for (char16_t c = 0; c < kTableSize; ++c) {
            if (!inCodePage[c])
                continue;
            const char32_t u = QChar::toUpper(char32_t(c));
            // Example: "µ" (U+00B5) upper-cases to U+039C, which is not in the code page, so it
            // keeps mapping to itself.
            if (u < kTableSize && inCodePage[u])
                upper[c] = char16_t(u);
        }
    }
};

const UpperTable &Table()
{
    // A function-local static, so the table is built on the first call and C++ guarantees that its
    // initialisation runs once.
    static const UpperTable table;
    return table;
}

} // namespace

QChar UpperCharWin1251(QChar c)
{
    const char16_t u = c.unicode();
    // The ASCII shortcut: only a to z change, by 0x20, with no table lookup.
    if (u < 0x80)
        return (u >= u'a' && u <= u'z') ? QChar(char16_t(u - 0x20)) : c;
    return u < kTableSize ? QChar(Table().upper[u]) : c;
}

QString UpperCaseWin1251(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        c = UpperCharWin1251(c);
    return result;
}

void UpperCaseLines(QStringList &lines)
{
    for (QString &line : lines)
        line = UpperCaseWin1251(line);
}

bool HasCyrillic(const QString &text)
{
    // Windows-1251 codes 192-255 are exactly U+0410..U+044F.
    for (QChar c : text)
        if (c.unicode() >= 0x0410 && c.unicode() <= 0x044F)
            return true;
    return false;
}

void RequireWin1251FileName(const QString &name)
{
    if (!Cp1251::canEncode(name))
        throw EConvertError(QStringLiteral("Името на файла „%1“ съдържа знак, който кодовата таблица Windows-1251 не "
                                           "поддържа: файлът не може да бъде приложен. Преименувайте го.")
                                .arg(name));
}
