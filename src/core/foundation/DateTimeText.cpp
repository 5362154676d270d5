#include "DateTimeText.h"

#include <QLocale>

// Formats through the C locale so the output never varies. Only a time exactly equal to
// 00:00:00.000 is left out; a time with nonzero milliseconds still prints as 00:00:00.
QString DateTimeToStr(const QDateTime &moment)
{
    const QLocale c = QLocale::c();
    QString text = c.toString(moment.date(), QStringLiteral("dd.MM.yyyy"));
    if (moment.time() != QTime(0, 0))
        text += QLatin1Char(' ') + c.toString(moment.time(), QStringLiteral("hh:mm:ss"));
    return text;
}
