#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Letter rules of the Windows-1251 code page: a letter is upper-cased only
// when both it and its upper-case form exist in the code page ("µ" stays "µ",
// "ё" becomes "Ё"); every other character is left as it is.

QChar UpperCharWin1251(QChar c);
QString UpperCaseWin1251(const QString &text);

// Upper-cases every line of `lines` in place.
void UpperCaseLines(QStringList &lines);

// True when `text` holds a character of the codes 192-255 of Windows-1251,
// the Cyrillic letters "А" to "я" ("Ё" and "ё" lie outside that range).
bool HasCyrillic(const QString &text);

// Refuses a file name that is to be written into a Windows-1251 file or
// statement but holds a character the code page lacks: EConvertError with a
// message that names it.
void RequireWin1251FileName(const QString &name);
