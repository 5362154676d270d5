/*
 * Text helpers: a quote-aware field splitter in two forms, removal of a repeated trailing
 * character, and a blank test.
 */
#include "TextFields.h"

#include <algorithm>

void SplitQuoted(const QString &text, QStringList &list, const QString &separators, bool clear)
{
    if (clear)
        list.clear();
    if (text.isEmpty())
        return;
    const QChar quote = QLatin1Char('"');
    QStringList fields;
    QString field;
    bool inQuotes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c != quote)
                field += c;
            else if (i + 1 < text.size() && text.at(i + 1) == quote)
                field += text.at(++i);
            else
                inQuotes = false;
        } else if (c == quote) {
            inQuotes = true;
        } else if (separators.contains(c)) {
            fields.append(field);
            field.clear();
            // The LF is skipped even when LF is not among the separators, so with "\r" alone,
            // "a\r\nb" gives "a" and "b".
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            field += c;
        }
    }
    // An empty last field is dropped even when it was quoted: `a,""` gives only "a".
    if (!field.isEmpty())
        fields.append(field);
    list.append(fields);
}

QStringList SplitQuotedToList(const QString &text, const QString &separators)
{
    QStringList list;
    SplitQuoted(text, list, separators, true);
    return list;
}

QString StripTrailing(const QString &text, QChar ch)
{
    qsizetype end = text.size();
    // A text made only of `ch` becomes empty.
    while (end > 0 && text.at(end - 1) == ch)
        --end;
    return text.left(end);
}

bool IsBlankText(const QString &text)
{
    // Every character at or below U+0020 counts as blank, and an empty text is blank too.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= u' '; });
}
