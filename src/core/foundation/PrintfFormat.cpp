/*
 * Builds the text in one pass over the format, taking the arguments in order for each %s and %d;
 * extra arguments are ignored.
 */
#include "PrintfFormat.h"

#include "Errors.h"

QString FormatPrintf(const QString &format, const QVariantList &args)
{
    QString text;
    text.reserve(format.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // A % as the last character is copied as it is.
        if (c != QLatin1Char('%') || i + 1 >= format.size()) {
            text += c;
            continue;
        }
        const QChar conversion = format.at(++i);
        if (conversion == QLatin1Char('%')) {
            text += c;
        } else if (conversion == QLatin1Char('s') || conversion == QLatin1Char('d')) {
            KcAssert(next < args.size(), QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
            const QVariant &arg = args.at(next++);
            if (conversion == QLatin1Char('s')) {
                text += arg.toString();
            } else {
                // A null argument prints 0; any other must convert to a whole number.
                bool ok = arg.isNull();
                const qint64 number = arg.isNull() ? 0 : arg.toLongLong(&ok);
                KcAssert(ok, QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
                text += QString::number(number);
            }
        } else {
            // Unknown conversions, such as %x or a width as in %5d, are copied unchanged and take
            // no argument.
            text += c;
            text += conversion;
        }
    }
    return text;
}
