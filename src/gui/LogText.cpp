#include "LogText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Marks the first paragraph of a document that holds a line, so that an
// empty first line still counts.
constexpr int kLineState = 1;

bool HasLines(const QTextDocument &document)
{
    return !document.isEmpty() || document.firstBlock().userState() == kLineState;
}

} // namespace

void AppendLogLine(QTextDocument &document, const QString &text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    if (HasLines(document))
        cursor.insertBlock();
    else
        document.firstBlock().setUserState(kLineState);
    cursor.insertText(lines); // each LF becomes a paragraph of its own
}

QStringList LogLines(const QTextDocument &document)
{
    QStringList lines;
    if (!HasLines(document))
        return lines;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}
