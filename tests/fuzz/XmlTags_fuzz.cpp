// The tag helpers: the first line names a tag (its letters), the rest is the
// text searched. A value found sits between the tags in the text and is found
// again in its own element; a date that reads writes back to itself.
#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "foundation/Errors.h"
#include "foundation/XmlTags.h"

KC_FUZZ_TARGET(XmlTags)
{
    const QString input = Cp1251::decode(FuzzBytes(data, size));
    const qsizetype newline = input.indexOf(QLatin1Char('\n'));
    QString name;
    for (QChar c : input.left(newline < 0 ? 0 : newline).left(12))
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('_'))
            name += c;
    if (name.isEmpty())
        name = QStringLiteral("t");
    const QString text = newline < 0 ? input : input.mid(newline + 1);

    const QString value = GetTagValue(text, name);
    if (!value.isEmpty()) {
        const QString element = OpenTag(name) + value + CloseTag(name);
        FuzzCheck(text.contains(element, Qt::CaseInsensitive), "the value is not the text between the tags");
        FuzzCheck(GetTagValue(element, name) == value, "the value is not found again in its own element");
    }
    const QString trimmed = TrimToElement(text);
    // From the first "<" (when it is not the first character) up to the last ">" after it.
    const qsizetype lt = text.indexOf(QLatin1Char('<'));
    const QString rest = lt > 0 ? text.mid(lt) : text;
    FuzzCheck(trimmed == rest.left(rest.lastIndexOf(QLatin1Char('>')) + 1), "TrimToElement did not cut the text to its element");
    TextAfterElement(text, name);

    QStringList names, values;
    ParseAttributes(text, names, values);
    FuzzCheck(names.size() == values.size(), "attribute names and values differ in number");
    QString content;
    if (GetElementWithAttributes(text, name, names, content, values))
        FuzzCheck(names.size() == values.size(), "element attribute names and values differ in number");
    else
        FuzzCheck(names.isEmpty() && values.isEmpty() && content.isEmpty(), "a missing element left values");

    try {
        const QDate date = XMLStrToDate(text);
        FuzzCheck(date.isValid(), "an invalid date was read");
        FuzzCheck(XMLStrToDate(XMLDateToStr(date)) == date, "a date does not write back to itself");
    } catch (const EConvertError &) {
    }
    return 0;
}
