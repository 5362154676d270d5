#pragma once

#include <QString>
#include <QStringList>

// Text files of lines in the Windows-1251 code page.

// The lines of `text`: a line ends at CR LF, LF or CR; a line break at the
// very end does not start another line, and an empty text has no lines.
QStringList SplitTextLines(const QString &text);

// The whole text of the file `fileName`. A file that cannot be read raises EKCentralError.
QString LoadTextFile(const QString &fileName);

// The lines of the file `fileName`. A file that cannot be read raises EKCentralError.
QStringList LoadTextLines(const QString &fileName);

// Writes `lines` joined by CR LF (no break after the last line; no lines give
// an empty file), replacing the file as a whole. A character that
// Windows-1251 cannot hold raises EConvertError before anything is written; a
// file that cannot be written raises EKCentralError and leaves the old one.
void SaveTextLines(const QString &fileName, const QStringList &lines);
