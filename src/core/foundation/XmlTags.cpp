/*
 * Builds and searches the catalogue's tag notation as plain text. PosNoCase is the
 * case-insensitive search that every lookup here uses, answering 1-based positions with 0 for a
 * miss. GetTagValue, TextAfterElement and GetElementWithAttributes find the first opening and
 * closing tag and cut the text between them, turning back to 0-based Qt indexes with the "- 1" in
 * each mid call. ParseAttributes splits attribute text into parallel lists, and the date functions
 * convert DD.MM.YYYY texts both ways.
 */
#include "XmlTags.h"

#include "Errors.h"
#include "Win1251Text.h"

#include <QLocale>
#include <QRegularExpression>

QString OpenTag(const QString &name)
{
    return QLatin1Char('<') + name + QLatin1Char('>');
}

QString CloseTag(const QString &name)
{
    return QLatin1String("</") + name + QLatin1Char('>');
}

QString OpenTagWithAttributes(const QString &name, const QString &attributes)
{
    return QLatin1Char('<') + name + QLatin1Char(' ') + attributes + QLatin1Char('>');
}

qsizetype PosNoCase(const QString &part, const QString &text)
{
    // Compares character by character so that only the text up to the first
    // match is looked at; callers search long texts many times.
    const qsizetype n = part.size();
    // An empty part, or one longer than the text, is reported as not found rather than as position
    // 1.
    if (n == 0 || n > text.size())
        return 0;
    const QString upperPart = UpperCaseWin1251(part);
    const QChar first = upperPart.at(0);
    // Each position is first tested on one character; the inner loop runs only on a
    // first-character hit. Example: "<a>" in "x<A>" matches at i = 1 and answers 2.
    for (qsizetype i = 0; i + n <= text.size(); ++i) {
        if (UpperCharWin1251(text.at(i)) != first)
            continue;
        qsizetype k = 1;
        while (k < n && UpperCharWin1251(text.at(i + k)) == upperPart.at(k))
            ++k;
        if (k == n)
            return i + 1;
    }
    return 0;
}

qsizetype LastCharPos(QChar ch, const QString &text)
{
    // lastIndexOf gives -1 on a miss, so the +1 turns it into 0.
    return text.lastIndexOf(ch) + 1;
}

QString GetTagValue(const QString &text, const QString &name)
{
    const qsizetype o = PosNoCase(OpenTag(name), text);
    if (o == 0)
        return {};
    const qsizetype c = PosNoCase(CloseTag(name), text);
    const qsizetype start = o + OpenTag(name).size();
    // Example: "<v>12</v>" gives o = 1, start = 4 and c = 6, so the value is mid(3, 2) = "12". An
    // empty element, or a closing tag before the opening one, gives c - start <= 0.
    if (c - start <= 0)
        return {};
    return text.mid(start - 1, c - start);
}

QString TextAfterElement(const QString &text, const QString &name)
{
    const QString close = CloseTag(name);
    const qsizetype c = PosNoCase(close, text);
    if (c == 0)
        return {};
    // c - 1 is the 0-based index of the closing tag, and adding its length skips past it.
    return TrimToElement(text.mid(c - 1 + close.size()));
}

QString TrimToElement(const QString &text)
{
    QString result = text;
    const qsizetype lt = result.indexOf(QLatin1Char('<'));
    // Text that already starts with "<", or holds no "<" at all, keeps its front.
    if (lt > 0)
        result.remove(0, lt);
    const qsizetype p = LastCharPos(QLatin1Char('>'), result);
    // With no ">" p is 0, so the text is truncated to empty.
    if (p < result.size())
        result.truncate(p);
    return result;
}

void ParseAttributes(const QString &text, QStringList &names, QStringList &values)
{
    names.clear();
    values.clear();
    const QChar quote = QLatin1Char('"');
    QString rest = text;
    qsizetype eq;
    while ((eq = rest.indexOf(QLatin1Char('='))) >= 0) {
        const QString name = rest.left(eq).trimmed();
        rest = rest.mid(eq + 1).trimmed();
        // When no quote is left, indexOf gives -1, nothing is removed, and the value starts right
        // after the "=".
        rest.remove(0, rest.indexOf(quote) + 1);
        const qsizetype close = rest.indexOf(quote);
        // A value without its closing quote runs to the end of the text.
        const QString value = close < 0 ? rest : rest.left(close);
        // Parsing goes on after the closing quote; without one the rest is empty and the loop
        // ends.
        rest = close < 0 ? QString() : rest.mid(close + 1);
        names.append(name);
        values.append(value);
    }
}

bool GetElementWithAttributes(const QString &text, const QString &name, QStringList &names, QString &content,
                              QStringList &values)
{
    names.clear();
    values.clear();
    content.clear();
    // The opening tag is searched without its ">" so that attributes may follow the name.
    const QString openStart = QLatin1Char('<') + name;
    const qsizetype o = PosNoCase(openStart, text);
    const qsizetype c = PosNoCase(CloseTag(name), text);
    if (o == 0 || c == 0)
        return false;
    const qsizetype innerStart = o + openStart.size(); // 1-based
    // A closing tag found before the opening one counts as the element being absent.
    if (c < innerStart)
        return false;
    const QString inner = text.mid(innerStart - 1, c - innerStart);
    // The first ">" in the cut text ends the opening tag; what comes before it is the attribute
    // text.
    const qsizetype g = inner.indexOf(QLatin1Char('>'));
    if (g < 0)
        return false;
    ParseAttributes(inner.left(g).trimmed(), names, values);
    content = inner.mid(g + 1);
    return true;
}

QDate XMLStrToDate(const QString &text)
{
    // A one-digit day or month is taken too; the year has four digits.
    static const QRegularExpression shape(QStringLiteral("^([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{4})$"));
    const QRegularExpressionMatch m = shape.match(text.trimmed());
    // A QDate built from impossible parts such as 31.02.2011 is invalid, so one check refuses both
    // a wrong shape and an impossible day.
    const QDate date = m.hasMatch() ? QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()) : QDate();
    if (!date.isValid())
        throw EConvertError(QStringLiteral("„%1“ не е валидна дата във формат ДД.ММ.ГГГГ.").arg(text));
    return date;
}

QString XMLDateToStr(const QDate &date)
{
    if (!date.isValid())
        throw EConvertError(QStringLiteral("Невалидна дата не може да се запише във формат ДД.ММ.ГГГГ."));
    // The C locale keeps the output format the same whatever the regional settings.
    return QLocale::c().toString(date, QStringLiteral("dd.MM.yyyy"));
}
