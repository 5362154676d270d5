/*
 * Writes one UTF-8 line and flushes it at once, so output keeps its order with other streams.
 */
#include "CliPrint.h"

void PrintLine(std::FILE *stream, const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stream);
    std::fflush(stream);
}
