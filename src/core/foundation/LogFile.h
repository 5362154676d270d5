#pragma once

#include <QFile>
#include <QString>

#include <mutex>

// Appends plain Windows-1251 lines (CR LF) to a named text file; a character
// the code page cannot hold is written visibly as "<U+XXXX>". With
// keep-open the file stays open from construction to destruction; otherwise
// it is opened and closed around every write. Failures throw EKCentralError.
class TLogFile
{
public:
    TLogFile(QString fileName, bool keepOpen);
    ~TLogFile();
    TLogFile(const TLogFile &) = delete;
    TLogFile &operator=(const TLogFile &) = delete;

    void WriteLine(const QString &text);
    const QString &FileName() const { return m_fileName; }

private:
    void Open();

    QString m_fileName;
    bool m_keepOpen;
    QFile m_file;
    std::mutex m_lock;
};

// Writes one line to `fileName`, creating the file when it does not exist.
void AppendLineToFile(const QString &fileName, const QString &text);
