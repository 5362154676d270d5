#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Fields of one delimited text line.
//
// Every character of `separators` ends a field; a CR separator directly
// followed by LF counts once. Outside quotes a double quote opens a quoted
// part and is not copied; inside, two double quotes give one and a single one
// closes it, and separators are copied. Empty fields count, but a last empty
// field (a trailing separator) is not appended. `clear` empties `list` first;
// the new fields are appended in one batch.
void SplitQuoted(const QString &text, QStringList &list, const QString &separators, bool clear);
QStringList SplitQuotedToList(const QString &text, const QString &separators);

// `text` without every trailing occurrence of `ch`.
QString StripTrailing(const QString &text, QChar ch);

// True when `text` holds nothing but blanks and control characters (what
// trimming both ends would leave empty).
bool IsBlankText(const QString &text);
