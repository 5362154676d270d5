#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTextCursor>

class QTextDocument;

// The lines of a log shown in a text document.

// Appends `text` as the document's last line, as plain text (never read as
// markup); a CR LF, CR or LF inside it starts a new line.
void AppendLogLine(QTextDocument &document, const QString &text);

// The document's lines, character for character: none for a document that
// never had a line, one per paragraph otherwise.
QStringList LogLines(const QTextDocument &document);

// Appends `text` as the last line of a log view (a QTextEdit or a
// QPlainTextEdit), brings the start of that line into view and lets pending
// window messages run, so that the line is visible at once.
template <class LogView>
void AddLogViewLine(LogView &view, const QString &text)
{
    AppendLogLine(*view.document(), text);
    view.moveCursor(QTextCursor::End);
    view.moveCursor(QTextCursor::StartOfBlock);
    QCoreApplication::processEvents();
}
