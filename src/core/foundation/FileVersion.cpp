#include "FileVersion.h"

#include "ProgramVersion.h"

#include <QFile>

#include <array>
#include <cstring>

namespace {

// Layout of the start of a version resource: three 16-bit words (length,
// value length, type), the key "VS_VERSION_INFO" in UTF-16 with its
// terminator, padding to 32 bits, then the fixed file information, whose
// first two double words are the signature and the structure version and
// the next two the file version.
constexpr int kKeyChars = 16;
constexpr quint32 kSignature = 0xFEEF04BDu;
constexpr quint16 kFixedInfoSize = 13 * 4;

struct VersionRecord
{
    quint16 length;
    quint16 valueLength;
    quint16 type;
    char16_t key[kKeyChars];
    quint16 padding;
    quint32 fixedInfo[13];
};
static_assert(sizeof(VersionRecord) == 6 + 2 * kKeyChars + 2 + kFixedInfoSize);

// This program's own record. It lives in the executable's data, where
// ReadVersion finds it just as it finds the resource of a Windows program.
[[gnu::used]] alignas(4) const VersionRecord kOwnRecord = {
    sizeof(VersionRecord), kFixedInfoSize, 0,
    {u'V', u'S', u'_', u'V', u'E', u'R', u'S', u'I', u'O', u'N', u'_', u'I', u'N', u'F', u'O', 0},
    0,
    {kSignature, 0x00010000u,
     quint32(kProgramVersionMajor) << 16 | kProgramVersionMinor,
     quint32(kProgramVersionRelease) << 16 | kProgramVersionBuild,
     quint32(kProgramVersionMajor) << 16 | kProgramVersionMinor,
     quint32(kProgramVersionRelease) << 16 | kProgramVersionBuild, 0x3Fu, 0, 0x40004u, 1u, 0, 0, 0}};

quint16 Word(const char *p)
{
    return quint16(quint8(p[0]) | quint8(p[1]) << 8);
}

quint32 DoubleWord(const char *p)
{
    return quint32(Word(p)) | quint32(Word(p + 2)) << 16;
}

// The key as little-endian UTF-16 bytes, built at run time so that the
// reading code itself holds no copy of it.
QByteArray KeyBytes()
{
    QByteArray bytes;
    for (const char *c = "VS_VERSION_INFO"; *c; ++c)
        bytes.append(*c).append('\0');
    return bytes.append('\0').append('\0');
}

} // namespace

bool TFileVersion::ReadVersion(const QString &fileName)
{
    *this = TFileVersion();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray key = KeyBytes();
    constexpr qsizetype keyOffset = 6;                         // within the record
    constexpr qsizetype fixedOffset = keyOffset + 2 * kKeyChars + 2;
    constexpr qsizetype recordSize = qsizetype(sizeof(VersionRecord));
    constexpr qint64 chunk = 256 * 1024;

    // Reads the file in chunks, keeping the tail of each so that a record that
    // spans two chunks is still seen whole.
    QByteArray window;
    while (!file.atEnd()) {
        const QByteArray more = file.read(chunk);
        if (more.isEmpty())
            break;
        window += more;
        for (qsizetype at = window.indexOf(key, keyOffset); at >= 0; at = window.indexOf(key, at + 1)) {
            const qsizetype start = at - keyOffset;
            if (start + recordSize > window.size())
                break; // complete after the next chunk
            const char *record = window.constData() + start;
            if (Word(record + 2) != kFixedInfoSize || DoubleWord(record + fixedOffset) != kSignature)
                continue;
            const quint32 high = DoubleWord(record + fixedOffset + 8);
            const quint32 low = DoubleWord(record + fixedOffset + 12);
            Major = quint16(high >> 16);
            Minor = quint16(high & 0xFFFF);
            Release = quint16(low >> 16);
            Build = quint16(low & 0xFFFF);
            Version = QStringLiteral("%1.%2.%3").arg(Major).arg(Minor).arg(Release);
            return true;
        }
        // Keep only the tail in which an incomplete record may start.
        window = window.right(recordSize + key.size());
    }
    return false;
}
