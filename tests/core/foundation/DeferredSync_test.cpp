/*
 * Tests WriteFileUnsynced, WriteFileAtomically and SyncFiles. A replaced file must appear whole
 * and keep the old file's permissions. A failed write must report the file and the system's error
 * text, and leave the old file as it was with no temporary file behind. FileSizeLimit imposes a
 * size limit for the scope of a block to force EFBIG, and a missing parent folder forces ENOENT.
 */
#include "FileSizeLimit.h"
#include "QtPrinters.h"
#include "TestFiles.h"
#include "foundation/DeferredSync.h"
#include "foundation/Errors.h"
#include "foundation/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns the message of the error WriteFileUnsynced throws, or an empty string on success. This
// lets a test compare the full message text.
QString WriteError(const QString &fileName, const QByteArray &bytes)
{
    try {
        WriteFileUnsynced(fileName, bytes);
    } catch (const EKCentralError &e) {
        return e.message();
    }
    return {};
}

} // namespace

// The file appears whole, replaces the old one and keeps its permissions;
// syncing names nothing when all goes well.
TEST(DeferredSyncTest, AFileAppearsWholeAndKeepsThePermissionsOfTheOldOne)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("fb_1.sql"));
    WriteFileBytes(file, "old");
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    WriteFileUnsynced(file, "new");
    EXPECT_EQ(ReadFileBytes(file), QByteArray("new"));
    // Only the owner flags were set, and the test process owns the file, so the user flags are
    // reported as well.
    EXPECT_EQ(QFile::permissions(file), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_NO_THROW(SyncFiles({file}));
    // Hidden files are listed too, so a leftover temporary file would make this list longer.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("fb_1.sql")});
}

// A write that fails names the file and the cause, leaves the old file as
// it was and no temporary file behind.
TEST(DeferredSyncTest, AFailedWriteNamesTheFileAndTheCause)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("my_2.sql"));
    WriteFileBytes(file, "old");
    {
        // With a 16-byte limit in force for this block, each 4096-byte write fails with EFBIG.
        const FileSizeLimit full(16);
        const QString error = WriteError(file, QByteArray(4096, 'x'));
        EXPECT_EQ(error, QStringLiteral("Грешка при записа на файла „%1“: %2")
                             .arg(file, QString::fromLocal8Bit(std::strerror(EFBIG))));
        const QString atomic = [&] {
            try {
                WriteFileAtomically(file, QByteArray(4096, 'y'));
            } catch (const EKCentralError &e) {
                return e.message();
            }
            return QString();
        }();
        // Only the file name and the cause are checked here, not the exact wording of
        // WriteFileAtomically's message.
        EXPECT_TRUE(atomic.contains(file) && atomic.contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
            << atomic.toStdString();
    }
    // Once the limit is gone, the file must still hold its original bytes after both failed
    // writes.
    EXPECT_EQ(ReadFileBytes(file), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("my_2.sql")});

    // The folder "no" does not exist, so the write fails with ENOENT.
    const QString missing = dir.filePath(QStringLiteral("no/fb_3.sql"));
    EXPECT_EQ(WriteError(missing, "x"), QStringLiteral("Грешка при записа на файла „%1“: %2")
                                            .arg(missing, QString::fromLocal8Bit(std::strerror(ENOENT))));
    try {
        // Syncing a file that does not exist must throw, and the error must name it.
        SyncFiles({missing});
        ADD_FAILURE() << "a missing file cannot be synced";
    } catch (const EKCentralError &e) {
        EXPECT_TRUE(e.message().contains(missing));
    }
}
