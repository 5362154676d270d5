/*
 * Writes log lines under a mutex, to a file either held open for the object's lifetime or opened
 * in append mode and closed around each line; AppendLineToFile uses the latter for one-off lines.
 */
#include "LogFile.h"

#include "Cp1251.h"
#include "Errors.h"

TLogFile::TLogFile(QString fileName, bool keepOpen) : m_fileName(std::move(fileName)), m_keepOpen(keepOpen)
{
    m_file.setFileName(m_fileName);
    if (m_keepOpen)
        Open();
}

TLogFile::~TLogFile()
{
    if (m_file.isOpen())
        m_file.close();
}

void TLogFile::Open()
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw EKCentralError(QStringLiteral("Грешка при отваряне на файла „%1“: %2").arg(m_fileName, m_file.errorString()));
}

void TLogFile::WriteLine(const QString &text)
{
    // Held across open, write and close, so lines from several threads never interleave in the
    // file.
    std::lock_guard guard(m_lock);
    // A log line never fails for a character the code page lacks: it is written visibly.
    const QByteArray bytes = Cp1251::encodeForLog(text) + "\r\n";
    if (!m_keepOpen)
        Open();
    const bool written = m_file.write(bytes) == bytes.size() && m_file.flush();
    // Read before closing, so the message describes the failed write, not the close.
    const QString error = m_file.errorString();
    if (!m_keepOpen)
        m_file.close();
    if (!written)
        throw EKCentralError(QStringLiteral("Грешка при запис във файла „%1“: %2").arg(m_fileName, error));
}

void AppendLineToFile(const QString &fileName, const QString &text)
{
    TLogFile(fileName, false).WriteLine(text);
}
