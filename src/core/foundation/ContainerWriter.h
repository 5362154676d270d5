#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Writes the update server's container of compressed files (the form
// ExtractContainer reads): a count, then per entry the name length, the
// Windows-1251 name, the inflated size and the content as one zlib stream,
// all integers 32-bit signed little-endian. The update tool itself only
// reads containers; the writer serves the demo server and the tests.
class TContainerWriter
{
public:
    // Appends an entry. Raises EKCentralError for a name ExtractContainer
    // would refuse (see IsContainerEntryName: also one Windows-1251 cannot
    // hold or one too long for the container or the file system).
    void Add(const QString &name, const QByteArray &content);
    // Appends the file `fileName` under its name without folder; raises
    // EKCentralError when it cannot be read.
    void AddFile(const QString &fileName);

    int Count() const { return m_count; }
    // The whole container.
    QByteArray Bytes() const;
    // Writes the container as the new content of `containerFile`; the old
    // file is replaced only when the new one is complete.
    void Save(const QString &containerFile) const;

    // Building blocks, also for tests that write faulty containers.
    static QByteArray Int32Bytes(qint32 value);
    static QByteArray ZlibStream(const QByteArray &content);

private:
    QByteArray m_entries;
    qint32 m_count = 0;
};

// Writes the files `files` into the new container `containerFile`, each under
// its name without folder, in the given order. Raises EKCentralError.
void WriteContainer(const QString &containerFile, const QStringList &files);
