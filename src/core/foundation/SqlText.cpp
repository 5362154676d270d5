/*
 * Renders flags, strings, numbers and date-times as SQL text, always through the C locale so the
 * output does not vary between machines. SQLQuote first refuses what RequireStatementValue
 * rejects.
 */
#include "SqlText.h"

#include "Errors.h"
#include "StatementValue.h"

#include <QLocale>

#include <cmath>

bool IsTrueFlag(const QString &text)
{
    return text == QLatin1String("T");
}

QString SQLQuote(const QString &text)
{
    RequireStatementValue(text);
    const QChar apostrophe = QLatin1Char('\'');
    QString result = text;
    result.replace(QLatin1Char('`'), apostrophe);
    // For example, `a"b:c` holds both, so it becomes `a'b:c` and finally `'a''b:c'`; `say "hi"`
    // has no colon and keeps its double quotes.
    if (result.contains(QLatin1Char('"')) && result.contains(QLatin1Char(':')))
        result.replace(QLatin1Char('"'), apostrophe);
    // Doubling runs last, so apostrophes made from backquotes and double quotes are doubled too.
    result.replace(apostrophe, QStringLiteral("''"));
    return apostrophe + result + apostrophe;
}

QString FloatToSQL(double value)
{
    if (!std::isfinite(value))
        throw EConvertError(QStringLiteral("Стойността %1 не е число, което може да се запише в SQL израз.")
                                .arg(QLocale::c().toString(value)));
    // This comparison is also true for -0.0, which is replaced so the text is "0".
    if (value == 0.0)
        value = 0.0; // no "-0"
    // The C locale gives "." as the decimal separator and no grouping, so 1234.5 gives "1234.5".
    return QLocale::c().toString(value, 'g', 15);
}

QString DateTimeToSQL(const QDateTime &value)
{
    if (!value.isValid())
        throw EConvertError(QStringLiteral("Невалидни дата и час не могат да се запишат в SQL израз."));
    return QLocale::c().toString(value, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}
