/*
 * Tests file helpers on a fresh temporary root: IncludeTrailingBackslash, DeleteFolderTree,
 * ForceDeleteFile, ListFiles and DeleteFilesByMask. The fixture builds paths under the root and
 * creates one-byte files and folders. Its existence check counts a dangling link as present. The
 * cases centre on read-only and hidden entries, on links that must be removed rather than
 * followed, and on wildcard masks matched without regard to case.
 */
#include "foundation/FileUtils.h"
#include "QtPrinters.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FileUtilsTest : public ::testing::Test
{
protected:
    QString P(const QString &relative) const { return root.path() + QLatin1Char('/') + relative; }
    void Touch(const QString &relative) const { WriteFileBytes(P(relative), "x"); }
    void MakeDir(const QString &relative) const { ASSERT_TRUE(QDir().mkpath(P(relative))); }
    // QFileInfo::exists follows links, so without the isSymLink check a dangling link would read
    // as absent.
    static bool Exists(const QString &path) { return QFileInfo(path).exists() || QFileInfo(path).isSymLink(); }

    QTemporaryDir root;
};

TEST(IncludeTrailingBackslashTest, AddsTheSeparatorOnce)
{
    // An empty path stays empty instead of becoming a bare separator.
    EXPECT_EQ(IncludeTrailingBackslash(QString()), QString());
    EXPECT_EQ(IncludeTrailingBackslash(QStringLiteral("/tmp")), QStringLiteral("/tmp/"));
    EXPECT_EQ(IncludeTrailingBackslash(QStringLiteral("/tmp/")), QStringLiteral("/tmp/"));
}

TEST_F(FileUtilsTest, DeleteFolderTreeRemovesNestedReadOnlyAndHiddenEntries)
{
    MakeDir(QStringLiteral("t/sub/deeper"));
    Touch(QStringLiteral("t/a.txt"));
    Touch(QStringLiteral("t/.hidden"));
    Touch(QStringLiteral("t/sub/deeper/ro.txt"));
    QFile::setPermissions(P(QStringLiteral("t/sub/deeper/ro.txt")), QFileDevice::ReadOwner);
    // The deeper folder loses its write permission, so ro.txt cannot be unlinked from it as things
    // stand. The whole tree must still go.
    QFile::setPermissions(P(QStringLiteral("t/sub/deeper")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    // The path is given with a trailing separator, which must be accepted.
    EXPECT_TRUE(DeleteFolderTree(P(QStringLiteral("t/"))));
    EXPECT_FALSE(Exists(P(QStringLiteral("t"))));
}

TEST_F(FileUtilsTest, DeleteFolderTreeRemovesLinksButNotTheirTargets)
{
    MakeDir(QStringLiteral("keep/inner"));
    Touch(QStringLiteral("keep/inner/file.txt"));
    Touch(QStringLiteral("keep/file.txt"));
    MakeDir(QStringLiteral("t"));
    ASSERT_TRUE(QFile::link(P(QStringLiteral("keep")), P(QStringLiteral("t/dirlink"))));
    ASSERT_TRUE(QFile::link(P(QStringLiteral("keep/file.txt")), P(QStringLiteral("t/filelink"))));
    // A dangling link must be removable even though its target does not exist.
    ASSERT_TRUE(QFile::link(P(QStringLiteral("missing")), P(QStringLiteral("t/broken"))));

    EXPECT_TRUE(DeleteFolderTree(P(QStringLiteral("t"))));
    EXPECT_FALSE(Exists(P(QStringLiteral("t"))));
    EXPECT_TRUE(QFileInfo::exists(P(QStringLiteral("keep/inner/file.txt"))));
    EXPECT_TRUE(QFileInfo::exists(P(QStringLiteral("keep/file.txt"))));

    // A link given as the folder itself (with or without a trailing
    // separator) is removed as a link.
    for (const QString &name : {QStringLiteral("top"), QStringLiteral("top/")}) {
        // The link is recreated on each pass, since the previous pass must have removed it.
        ASSERT_TRUE(QFile::link(P(QStringLiteral("keep")), P(QStringLiteral("top"))));
        EXPECT_TRUE(DeleteFolderTree(P(name)));
        EXPECT_FALSE(Exists(P(QStringLiteral("top"))));
        EXPECT_TRUE(QFileInfo::exists(P(QStringLiteral("keep/inner/file.txt"))));
    }
}

TEST_F(FileUtilsTest, DeleteFolderTreeRefusesWhatIsNoFolder)
{
    Touch(QStringLiteral("plain.txt"));
    // A plain file is refused and left in place.
    EXPECT_FALSE(DeleteFolderTree(P(QStringLiteral("plain.txt"))));
    EXPECT_TRUE(QFileInfo::exists(P(QStringLiteral("plain.txt"))));
    EXPECT_FALSE(DeleteFolderTree(P(QStringLiteral("missing"))));
    // An empty path and the file system root both give false rather than deleting anything.
    EXPECT_FALSE(DeleteFolderTree(QString()));
    EXPECT_FALSE(DeleteFolderTree(QStringLiteral("/")));
}

TEST_F(FileUtilsTest, ForceDeleteFileDeletesFilesAndLinksOnly)
{
    Touch(QStringLiteral("ro.txt"));
    QFile::setPermissions(P(QStringLiteral("ro.txt")), QFileDevice::ReadOwner);
    EXPECT_TRUE(ForceDeleteFile(P(QStringLiteral("ro.txt"))));
    EXPECT_FALSE(Exists(P(QStringLiteral("ro.txt"))));

    Touch(QStringLiteral("target.txt"));
    ASSERT_TRUE(QFile::link(P(QStringLiteral("target.txt")), P(QStringLiteral("link.txt"))));
    EXPECT_TRUE(ForceDeleteFile(P(QStringLiteral("link.txt"))));
    EXPECT_FALSE(Exists(P(QStringLiteral("link.txt"))));
    EXPECT_TRUE(QFileInfo::exists(P(QStringLiteral("target.txt"))));

    MakeDir(QStringLiteral("dir"));
    // ForceDeleteFile gives false for a folder and for a missing path.
    EXPECT_FALSE(ForceDeleteFile(P(QStringLiteral("dir"))));
    EXPECT_FALSE(ForceDeleteFile(P(QStringLiteral("missing.txt"))));
}

TEST_F(FileUtilsTest, ListFilesMatchesWildcardsWithoutRegardToCase)
{
    for (const char *name : {"DRUGS-15-03-2011.NDU", "drugs-01-04-2011.ndu", ".hidden.ndu", "a.zip", "b.ZIP",
                             "noext", "x[1].txt", "ab.txt"})
        Touch(QLatin1String(name));
    // A folder whose name fits *.ndu, to check that ListFiles includes folders.
    MakeDir(QStringLiteral("folder.ndu"));
    const QString dir = root.path() + QLatin1Char('/');

    // Case does not matter, and a hidden file and a matching folder are included. The results come
    // in this name order.
    EXPECT_EQ(ListFiles(dir + QStringLiteral("*.ndu")),
              (QStringList{QStringLiteral(".hidden.ndu"), QStringLiteral("DRUGS-15-03-2011.NDU"),
                           QStringLiteral("drugs-01-04-2011.ndu"), QStringLiteral("folder.ndu")}));
    EXPECT_EQ(ListFiles(dir + QStringLiteral("*.zip")), (QStringList{QStringLiteral("a.zip"), QStringLiteral("b.ZIP")}));
    EXPECT_EQ(ListFiles(dir + QStringLiteral("?.zip")), (QStringList{QStringLiteral("a.zip"), QStringLiteral("b.ZIP")}));
    // Square brackets are matched literally, not as a character class.
    EXPECT_EQ(ListFiles(dir + QStringLiteral("x[1].txt")), QStringList{QStringLiteral("x[1].txt")});
    // The mask *.* matches all 8 touched files, noext included, plus folder.ndu: 9 in total.
    EXPECT_EQ(ListFiles(dir + QStringLiteral("*.*")).size(), 9);
    EXPECT_TRUE(ListFiles(dir + QStringLiteral("*.rar")).isEmpty());
    // A folder path without a mask lists nothing, and a missing folder gives an empty list rather
    // than an error.
    EXPECT_TRUE(ListFiles(dir).isEmpty());
    EXPECT_TRUE(ListFiles(dir + QStringLiteral("missing/*.*")).isEmpty());
}

TEST_F(FileUtilsTest, DeleteFilesByMaskWorksInTheMasksFolderAndSparesFolders)
{
    MakeDir(QStringLiteral("other/sub.tmp"));
    for (const char *name : {"other/1.tmp", "other/2.TMP", "other/keep.txt"})
        Touch(QLatin1String(name));
    Touch(QStringLiteral("outside.tmp"));
    // link.tmp points outside the folder; deleting it must remove only the link.
    ASSERT_TRUE(QFile::link(P(QStringLiteral("outside.tmp")), P(QStringLiteral("other/link.tmp"))));

    // Deletes matching files in other/ only, whatever the case of the extension. The folder
    // sub.tmp matches the mask but must survive.
    DeleteFilesByMask(P(QStringLiteral("other/*.tmp")));

    // System entries are listed so that a dangling link left behind would still appear here.
    EXPECT_EQ(QDir(P(QStringLiteral("other"))).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("keep.txt"), QStringLiteral("sub.tmp")}));
    EXPECT_TRUE(QFileInfo::exists(P(QStringLiteral("outside.tmp"))));
}

} // namespace
