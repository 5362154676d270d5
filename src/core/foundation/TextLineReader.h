#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Reads a Windows-1251 text file one line at a time, with the line rules of
// SplitTextLines: a line ends at CR LF, LF or CR, and a break at the very end
// does not start another line. Memory stays flat whatever the file's size.
class TTextLineReader
{
public:
    // Opens `fileName`; a file that cannot be opened raises EKCentralError.
    explicit TTextLineReader(const QString &fileName);

    // The next line into `line`; false at the end of the file. A read error
    // raises EKCentralError.
    bool ReadLine(QString &line);

private:
    bool FillBuffer();

    QFile m_file;
    QByteArray m_buffer;
    qsizetype m_position = 0;
    bool m_skipLineFeed = false;
};
