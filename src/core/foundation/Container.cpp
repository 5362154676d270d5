#include "Container.h"

#include "Cp1251.h"
#include "Errors.h"
#include "SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <zlib.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace {

// rw for owner, group and others as the process's umask allows.
QFileDevice::Permissions UsualFilePermissions()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    QFileDevice::Permissions permissions;
    const std::pair<mode_t, QFileDevice::Permissions> bits[] = {
        {S_IRUSR, QFileDevice::ReadOwner | QFileDevice::ReadUser},
        {S_IWUSR, QFileDevice::WriteOwner | QFileDevice::WriteUser},
        {S_IRGRP, QFileDevice::ReadGroup}, {S_IWGRP, QFileDevice::WriteGroup},
        {S_IROTH, QFileDevice::ReadOther}, {S_IWOTH, QFileDevice::WriteOther},
    };
    for (const auto &[bit, permission] : bits)
        if (!(mask & bit))
            permissions |= permission;
    return permissions;
}

constexpr qsizetype kChunk = 64 * 1024;
// No file system stores longer names; a longer one is a corrupt length.
constexpr qint32 kMaxNameLength = 255;
// Deflate cannot compress better than about 1032:1; a size above that bound
// for the bytes that are left cannot be right.
constexpr qint64 kMaxDeflateRatio = 1032;

// Sequential reader over the container that zlib can consume from directly,
// so that the bytes it reads ahead past a stream's end stay available for the
// next entry.
class ContainerReader
{
public:
    ContainerReader(const QString &fileName) : m_file(fileName) {}

    bool Open() { return m_file.open(QIODevice::ReadOnly); }
    QString ErrorString() const { return m_file.errorString(); }

    // Bytes not yet consumed, buffered or still in the file.
    qint64 Remaining() const { return m_end - m_pos + (m_file.size() - m_file.pos()); }

    // Makes at least one byte available unless the file is exhausted.
    bool Fill()
    {
        if (m_pos < m_end)
            return true;
        const qint64 n = m_file.read(m_buffer.data(), qint64(m_buffer.size()));
        m_pos = 0;
        m_end = n > 0 ? qsizetype(n) : 0;
        return m_end > 0;
    }

    bool ReadBytes(char *out, qsizetype count)
    {
        while (count > 0) {
            if (!Fill())
                return false;
            const qsizetype n = std::min(count, m_end - m_pos);
            std::copy_n(m_buffer.data() + m_pos, n, out);
            m_pos += n;
            out += n;
            count -= n;
        }
        return true;
    }

    bool ReadInt32(qint32 &value)
    {
        unsigned char b[4];
        if (!ReadBytes(reinterpret_cast<char *>(b), 4))
            return false;
        value = qint32(quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24);
        return true;
    }

    // The buffered input handed to zlib, and how much of it zlib took.
    unsigned char *Data() { return reinterpret_cast<unsigned char *>(m_buffer.data()) + m_pos; }
    uInt Available() const { return uInt(m_end - m_pos); }
    void Consume(qsizetype n) { m_pos += n; }

private:
    QFile m_file;
    std::array<char, kChunk> m_buffer{};
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
};

class Extractor
{
public:
    Extractor(const QString &containerFile, const QString &targetFolder)
        : m_containerFile(containerFile), m_folder(QDir::cleanPath(targetFolder) + QLatin1Char('/')),
          m_reader(containerFile)
    {
    }

    void Run()
    {
        if (!m_reader.Open())
            throw EKCentralError(QStringLiteral("Файлът %1 не може да бъде отворен: %2")
                                     .arg(QDir::toNativeSeparators(m_containerFile),
                                          BulgarianSystemError(m_reader.ErrorString())));
        qint32 count = 0;
        if (!m_reader.ReadInt32(count))
            Fail(QStringLiteral("файлът е по-къс от заглавната си част."));
        for (qint32 i = 1; i <= count; ++i)
            ExtractEntry(i);
    }

private:
    [[noreturn]] void Fail(const QString &reason) const
    {
        throw EKCentralError(QStringLiteral("Повреден компресиран файл %1: %2")
                                 .arg(QDir::toNativeSeparators(m_containerFile), reason));
    }

    void ExtractEntry(qint32 index)
    {
        qint32 nameLength = 0;
        if (!m_reader.ReadInt32(nameLength))
            Fail(QStringLiteral("записът %1 е непълен.").arg(index));
        if (nameLength <= 0 || nameLength > kMaxNameLength || nameLength > m_reader.Remaining())
            Fail(QStringLiteral("невалидна дължина на името (%1) в запис %2.").arg(nameLength).arg(index));
        QByteArray nameBytes(nameLength, '\0');
        qint32 size = 0;
        if (!m_reader.ReadBytes(nameBytes.data(), nameLength) || !m_reader.ReadInt32(size))
            Fail(QStringLiteral("записът %1 е непълен.").arg(index));
        const QString name = Cp1251::decode(nameBytes);
        CheckName(name);
        if (size < 0 || size > m_reader.Remaining() * kMaxDeflateRatio)
            Fail(QStringLiteral("невалиден размер (%1) на файла %2.").arg(size).arg(name));
        Inflate(name, size);
    }

    // Only plain names of the target folder: no folders, drives or "..".
    void CheckName(const QString &name) const
    {
        if (!IsContainerEntryName(name))
            Fail(QStringLiteral("недопустимо име на файл „%1“.").arg(name));
    }

    void Inflate(const QString &name, qint32 size)
    {
        // The entry is written beside its final name and renamed over it only
        // when complete, so a faulty entry never leaves a truncated file and
        // a symbolic link of the same name is replaced, not followed.
        QTemporaryFile out(m_folder + QStringLiteral("kc_extract_XXXXXX.tmp"));
        if (!out.open())
            throw EKCentralError(QStringLiteral("Файлът %1 не може да бъде създаден: %2")
                                     .arg(QDir::toNativeSeparators(m_folder + name),
                                          BulgarianSystemError(out.errorString())));

        z_stream zs{};
        if (inflateInit(&zs) != Z_OK)
            throw EKCentralError(QStringLiteral("Декомпресирането не може да започне (zlib)."));
        struct End
        {
            z_stream &zs;
            ~End() { inflateEnd(&zs); }
        } end{zs};

        std::array<unsigned char, kChunk> buffer;
        qint64 produced = 0;
        int rc = Z_OK;
        while (rc != Z_STREAM_END) {
            if (!m_reader.Fill())
                Fail(QStringLiteral("компресираните данни на файла %1 свършват преждевременно.").arg(name));
            zs.next_in = m_reader.Data();
            zs.avail_in = m_reader.Available();
            zs.next_out = buffer.data();
            zs.avail_out = uInt(buffer.size());
            rc = inflate(&zs, Z_NO_FLUSH);
            const uInt consumed = m_reader.Available() - zs.avail_in;
            m_reader.Consume(qsizetype(consumed));
            const bool stuck = rc == Z_BUF_ERROR && consumed == 0 && zs.avail_out == buffer.size();
            if ((rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) || stuck)
                Fail(QStringLiteral("компресираните данни на файла %1 са повредени (%2).")
                         .arg(name, QString::fromLatin1(zs.msg ? zs.msg : zError(rc))));
            const qint64 n = qint64(buffer.size() - zs.avail_out);
            produced += n;
            if (produced > size)
                Fail(QStringLiteral("файлът %1 е по-голям от записания размер %2 байта.").arg(name).arg(size));
            if (n > 0 && out.write(reinterpret_cast<const char *>(buffer.data()), n) != n)
                throw EKCentralError(QStringLiteral("Грешка при записа на файла %1: %2")
                                         .arg(QDir::toNativeSeparators(m_folder + name),
                                          BulgarianSystemError(out.errorString())));
        }
        if (produced != size)
            Fail(QStringLiteral("файлът %1 има %2 байта вместо записаните %3.").arg(name).arg(produced).arg(size));

        out.setAutoRemove(false);
        // A temporary file is private to its owner; an extracted file gets the modes of any new file.
        out.setPermissions(UsualFilePermissions());
        out.close();
        const QString target = m_folder + name;
        if (std::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(target).constData()) != 0) {
            const QString reason = BulgarianSystemError(qt_error_string(errno));
            QFile::remove(out.fileName());
            throw EKCentralError(QStringLiteral("Файлът %1 не може да бъде създаден: %2")
                                     .arg(QDir::toNativeSeparators(target), reason));
        }
    }

    QString m_containerFile;
    QString m_folder;
    ContainerReader m_reader;
};

} // namespace

bool IsContainerEntryName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")) ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')) ||
        name.contains(QChar(0)))
        return false;
    // One byte per character in the container, and the file system's limit
    // for the name in its own encoding (a Cyrillic letter takes two bytes).
    return name.size() <= kMaxNameLength && Cp1251::canEncode(name) &&
           QFile::encodeName(name).size() <= kMaxNameLength;
}

void ExtractContainer(const QString &containerFile, const QString &targetFolder)
{
    Extractor(containerFile, targetFolder).Run();
}
