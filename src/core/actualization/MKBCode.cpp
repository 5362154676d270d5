/*
 * Normalises MKB codes: it strips trailing asterisks and upper-cases ASCII letters, keeping every
 * other character.
 */
#include "MKBCode.h"

#include "foundation/TextFields.h"

QString NormalisedMKB(const QString &code)
{
    QString mkb = StripTrailing(code, QLatin1Char('*'));
    // Only a to z change. Cyrillic and other letters are kept as they are.
    for (QChar &c : mkb)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return mkb;
}
