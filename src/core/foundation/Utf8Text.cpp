/*
 * Detects UTF-8 with a small state machine. TUtf8Sniffer keeps validity, the continuation bytes
 * still due and their allowed range, and whether a byte-order mark began the data, across any
 * number of Feed calls. IsUtf8Text feeds one array, while RefuseUtf8File feeds a file in 64 KiB
 * chunks until the answer is decided.
 */
#include "Utf8Text.h"

#include "Errors.h"

#include <QFile>

void TUtf8Sniffer::Feed(const char *data, qsizetype size)
{
    static const unsigned char kBom[] = {0xEF, 0xBB, 0xBF};
    // m_seen counts bytes over all calls, so a mark split between pieces is still recognised. The
    // loop stops once Decided is true.
    for (qsizetype i = 0; i < size && !Decided(); ++i, ++m_seen) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        // A mark counts only at the very start: m_bomBytes advances only while it equals m_seen,
        // so EF BB BF later in the text is no mark.
        if (m_seen == m_bomBytes && m_seen < 3 && c == kBom[m_seen] && ++m_bomBytes == 3)
            m_bom = true; // the mark began the text
        if (m_expected > 0) {
            // A bad continuation byte clears m_valid, and the loop then ends because Decided
            // becomes true.
            if (c < m_low || c > m_high) {
                m_valid = false;
                continue;
            }
            // Only the first continuation byte can have a narrowed range; the rest take 80 to BF.
            m_low = 0x80;
            m_high = 0xBF;
            --m_expected;
            continue;
        }
        if (c < 0x80)
            continue;
        m_multiByte = true;
        // The lead bytes of RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            m_expected = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            m_expected = 2;
            // After E0 the next byte must be A0 or more, which excludes overlong forms; after ED
            // it must be at most 9F, which excludes surrogates.
            m_low = c == 0xE0 ? 0xA0 : 0x80;
            m_high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            m_expected = 3;
            // After F0 the next byte must be 90 or more; after F4 at most 8F, to stay within
            // U+10FFFF.
            m_low = c == 0xF0 ? 0x90 : 0x80;
            m_high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            // Bytes 80 to C1 and F5 to FF never lead a character.
            m_valid = false;
        }
    }
}

bool IsUtf8Text(const QByteArray &bytes)
{
    TUtf8Sniffer sniffer;
    sniffer.Feed(bytes);
    return sniffer.IsUtf8();
}

QString Utf8FileError(const QString &fileName)
{
    return QStringLiteral("Файлът „%1“ е в кодировка UTF-8, а се очаква Windows-1251: текстът му не може да бъде "
                          "прочетен правилно. Файлът не е приет.")
        .arg(fileName);
}

void RefuseUtf8File(const QString &fileName)
{
    QFile file(fileName);
    // An unopenable file is not refused here.
    if (!file.open(QIODevice::ReadOnly))
        return;
    TUtf8Sniffer sniffer;
    while (!sniffer.Decided()) {
        const QByteArray chunk = file.read(64 * 1024);
        // End of file or a read error ends the feed. A character cut off at the end leaves
        // m_expected above zero, so IsUtf8 gives false unless a mark was seen.
        if (chunk.isEmpty())
            break;
        sniffer.Feed(chunk);
    }
    if (sniffer.IsUtf8())
        throw EKCentralError(Utf8FileError(fileName));
}
