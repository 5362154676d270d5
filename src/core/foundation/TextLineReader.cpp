/*
 * Reads lines incrementally. m_buffer holds the unread bytes from m_position on, and FillBuffer
 * drops the consumed prefix before appending up to 64 KiB more. ReadLine decodes a line from
 * Windows-1251 only once its break or the file's end is found. m_skipLineFeed carries a pending CR
 * across calls, so a CR LF split between chunks is still one break.
 */
#include "TextLineReader.h"

#include "Cp1251.h"
#include "Errors.h"

namespace {

constexpr qint64 kChunkSize = 64 * 1024;

} // namespace

TTextLineReader::TTextLineReader(const QString &fileName) : m_file(fileName)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw EKCentralError(QStringLiteral("Грешка при четенето на файла „%1“: %2").arg(fileName, m_file.errorString()));
}

bool TTextLineReader::FillBuffer()
{
    // Dropping consumed bytes first keeps the buffer to the unfinished line plus the new chunk.
    m_buffer.remove(0, m_position);
    m_position = 0;
    const QByteArray chunk = m_file.read(kChunkSize);
    if (m_file.error() != QFileDevice::NoError)
        throw EKCentralError(
            QStringLiteral("Грешка при четенето на файла „%1“: %2").arg(m_file.fileName(), m_file.errorString()));
    m_buffer += chunk;
    // An empty chunk means end of file. The error check above keeps a failed read from being taken
    // for the end.
    return !chunk.isEmpty();
}

bool TTextLineReader::ReadLine(QString &line)
{
    qsizetype scanned = m_position;
    for (;;) {
        // The check waits for a byte to be present: when the CR was the last byte in the buffer,
        // its LF can only be seen after the next fill.
        if (m_skipLineFeed && m_position < m_buffer.size()) {
            // A CR that ended the previous line may be followed by its LF.
            if (m_buffer.at(m_position) == '\n')
                ++m_position;
            m_skipLineFeed = false;
            scanned = m_position;
        }
        for (qsizetype i = scanned; i < m_buffer.size(); ++i) {
            const char c = m_buffer.at(i);
            if (c != '\r' && c != '\n')
                continue;
            line = Cp1251::decode(m_buffer.mid(m_position, i - m_position));
            m_position = i + 1;
            m_skipLineFeed = c == '\r';
            return true;
        }
        // The fill shifts the buffer to start at m_position, so this offset resumes the scan where
        // it stopped and a long line is not rescanned after every chunk.
        scanned = m_buffer.size() - m_position;
        if (!FillBuffer()) {
            // Nothing is left after a final break, so no empty line follows it, and an empty file
            // gives no lines.
            if (m_position >= m_buffer.size())
                return false;
            line = Cp1251::decode(m_buffer.mid(m_position));
            m_position = m_buffer.size();
            return true;
        }
    }
}
