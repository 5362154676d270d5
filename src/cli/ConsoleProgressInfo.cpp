/*
 * Prints the log and progress texts of a long operation to one stream, flushing after each line;
 * log lines are stamped with the current date and time.
 */
#include "ConsoleProgressInfo.h"

#include "foundation/DateTimeText.h"

#include <QDateTime>

void TConsoleProgressInfo::AddLog(const QString &text)
{
    Print(DateTimeToStr(QDateTime::currentDateTime()) + QStringLiteral(" -> ") + text);
}

void TConsoleProgressInfo::SetMainProgress(const QString &text, int, int)
{
    // Only a change is printed. Empty and "..." texts are skipped but still remembered, so the
    // same text shown again after "..." prints again.
    if (text != m_main && !text.isEmpty() && text != QLatin1String("..."))
        Print(QStringLiteral("> ") + text);
    m_main = text;
}

void TConsoleProgressInfo::SetSubProgress(const QString &text, int, int)
{
    if (text != m_sub && !text.isEmpty() && text != QLatin1String("..."))
        Print(QStringLiteral("  > ") + text);
    m_sub = text;
}

void TConsoleProgressInfo::Print(const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), m_out);
    std::fflush(m_out);
}
