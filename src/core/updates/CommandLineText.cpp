/*
 * Example: a"b becomes "a"""b"; each inner quote is tripled, then the whole is wrapped.
 */
#include "CommandLineText.h"

QString QuoteCommandArgument(const QString &argument)
{
    QString quoted = argument;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
