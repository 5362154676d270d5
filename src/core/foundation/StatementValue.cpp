/*
 * Checks a value for three things a statement literal cannot carry and names the first one found.
 * RequireStatementValue turns that reason into an exception.
 */
#include "StatementValue.h"

#include "Errors.h"

QString UnsafeStatementValue(const QString &value)
{
    // The order of the checks decides which reason is given when a value holds several; the
    // statement delimiter comes first.
    if (value.contains(QLatin1String("/*stmt_lim*/")))
        return QStringLiteral("знака за край на израз „/*stmt_lim*/“");
    if (value.contains(QLatin1Char('\\')))
        return QStringLiteral("обратна наклонена черта „\\“");
    if (value.contains(QChar(u'\0')))
        return QStringLiteral("нулев знак (NUL)");
    return {};
}

void RequireStatementValue(const QString &value)
{
    const QString reason = UnsafeStatementValue(value);
    if (!reason.isEmpty())
        throw EKCentralError(QStringLiteral("Стойността „%1“ съдържа %2 и не може да бъде записана в SQL израз.")
                                 .arg(QString(value).replace(QChar(u'\0'), QStringLiteral("\\0")), reason));
}
