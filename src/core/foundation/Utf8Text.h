#pragma once

#include <QByteArray>
#include <QString>

// Text in UTF-8 where Windows-1251 is expected. Windows-1251 Cyrillic text is
// practically never valid UTF-8, while UTF-8 Cyrillic read as Windows-1251
// turns into other valid letters ("Трифарма" into "РўСЂРёС„Р°СЂРјР°"), so a
// file is taken for UTF-8 when it begins with the UTF-8 byte-order mark, or
// when all its bytes are valid UTF-8 and at least one character takes more
// than one byte. Plain ASCII is the same in both.

// Reads bytes piece by piece (a character may be split between pieces).
class TUtf8Sniffer
{
public:
    void Feed(const char *data, qsizetype size);
    void Feed(const QByteArray &bytes) { Feed(bytes.constData(), bytes.size()); }
    // True once the answer cannot change: a byte UTF-8 does not allow came
    // before any byte-order mark was seen, or the mark was seen.
    bool Decided() const { return m_bom || !m_valid; }
    // The answer for the bytes fed so far, taken as the whole text.
    bool IsUtf8() const { return m_bom || (m_valid && m_expected == 0 && m_multiByte); }

private:
    qint64 m_seen = 0;
    int m_bomBytes = 0; // bytes of the byte-order mark that began the text
    bool m_bom = false;
    bool m_valid = true;
    bool m_multiByte = false;
    int m_expected = 0;              // continuation bytes still due
    unsigned char m_low = 0x80;      // the range of the next continuation byte
    unsigned char m_high = 0xBF;
};

// Whether `bytes` are UTF-8 text by the rule above.
bool IsUtf8Text(const QByteArray &bytes);

// The refusal of a file in UTF-8, naming it.
QString Utf8FileError(const QString &fileName);

// Raises EKCentralError with Utf8FileError when the file `fileName` is UTF-8
// text; reads only as far as needed. A file that cannot be read is left to
// its reader.
void RefuseUtf8File(const QString &fileName);
