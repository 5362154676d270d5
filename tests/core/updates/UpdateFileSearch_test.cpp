/*
 * Tests FindUpdateFiles, which lists a folder's update files as folder + "/" + relative path. Each
 * case builds its files in a fresh QTemporaryDir and compares the listing. Files group by
 * extension in the order of UpdateFolderExtensions and sort by name within a group, ignoring case.
 * One entry is kept per file name regardless of case, and the first found wins. Zip files are
 * listed only with withZip, subfolders are entered only with withSubfolders, and links to folders
 * are never entered.
 */
#include "QtPrinters.h"
#include "TestFiles.h"
#include "updates/UpdateFileSearch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct SearchCase
{
    const char *what;
    QList<const char *> files; // relative paths; a trailing "/" makes a folder
    bool withZip;
    bool withSubfolders;
    QList<const char *> expected; // relative paths
};

TEST(FindUpdateFilesTest, ListsByExtensionOrderThenNameOrderFirstNameWins)
{
    const SearchCase cases[] = {
        {"extension table order, names in order regardless of case",
         {"b.NDU", "A.ndu", "c.IDL", "z.zip", "x.fix", "y.DAU", "w.dlu", "v.Dpu", "u.ddu", "t.niu"},
         true, false,
         {"A.ndu", "b.NDU", "c.IDL", "t.niu", "u.ddu", "v.Dpu", "w.dlu", "x.fix", "y.DAU", "z.zip"}},
        {"packages only with zip", {"p.ZIP", "d.ndu"}, false, false, {"d.ndu"}},
        {"hidden files are listed, other extensions and folders are not",
         {".hidden.NDU", "DRUGS.NDU.bak", "NDU", "readme.txt", "folder.ndu/", "UPD.FXC"}, true, false,
         {".hidden.NDU"}},
        {"one entry per file name regardless of case: the first found wins",
         {"drugs.ndu", "DRUGS.NDU", "sub/Drugs.Ndu"}, true, true, {"DRUGS.NDU"}},
        {"a subfolder's files take its place among the entries",
         {"0sub/A.NDU", "a.ndu", "b.ndu", "c/B.NDU", "c/d/e.idl", "f.idl"}, false, true,
         {"0sub/A.NDU", "b.ndu", "c/d/e.idl", "f.idl"}},
        {"subfolders are not entered without the flag", {"sub/A.NDU", "b.ndu"}, false, false, {"b.ndu"}},
    };
    // The "0sub" folder is searched before "a.ndu", so its A.NDU wins and a.ndu is dropped. Folder
    // "c" comes after "b.ndu", so c/B.NDU is dropped.
    for (const SearchCase &c : cases) {
        QTemporaryDir dir;
        for (const char *name : c.files) {
            const QString file = QString::fromUtf8(name);
            const QString path = dir.path() + QLatin1Char('/') + file;
            // The parent folder is made first so that nested paths such as "c/d/e.idl" can be
            // written. Entries ending in "/" become folders, and the others become one-byte files.
            QDir().mkpath(QFileInfo(path).path());
            if (file.endsWith(QLatin1Char('/')))
                QDir().mkpath(path);
            else
                WriteFileBytes(path, "x");
        }
        QStringList expected;
        for (const char *file : c.expected)
            expected.append(dir.path() + QLatin1Char('/') + QString::fromUtf8(file));
        EXPECT_EQ(FindUpdateFiles(dir.path(), c.withZip, c.withSubfolders), expected) << c.what;
        // A trailing slash on the folder must give the same paths, with no doubled separator.
        EXPECT_EQ(FindUpdateFiles(dir.path() + QLatin1Char('/'), c.withZip, c.withSubfolders), expected) << c.what;
    }
}

TEST(FindUpdateFilesTest, LinkedFoldersAreNotEnteredAndLinkedFilesAreListed)
{
    // "loop" points back at its own folder and "other" at a second folder, and neither is entered,
    // so elsewhere.ndu appears only through the file link b.ndu. The dangling link c.ndu is not
    // listed.
    QTemporaryDir dir, other;
    WriteFileBytes(dir.path() + QStringLiteral("/a.ndu"), "x");
    WriteFileBytes(other.path() + QStringLiteral("/elsewhere.ndu"), "x");
    ASSERT_TRUE(QFile::link(dir.path(), dir.path() + QStringLiteral("/loop")));
    ASSERT_TRUE(QFile::link(other.path(), dir.path() + QStringLiteral("/other")));
    ASSERT_TRUE(QFile::link(other.path() + QStringLiteral("/elsewhere.ndu"), dir.path() + QStringLiteral("/b.ndu")));
    ASSERT_TRUE(QFile::link(other.path() + QStringLiteral("/missing.ndu"), dir.path() + QStringLiteral("/c.ndu")));
    EXPECT_EQ(FindUpdateFiles(dir.path(), true, true),
              QStringList({dir.path() + QStringLiteral("/a.ndu"), dir.path() + QStringLiteral("/b.ndu")}));
}

TEST(FindUpdateFilesTest, AMissingFolderGivesNothing)
{
    // A folder that does not exist yields an empty list, not an error.
    EXPECT_TRUE(FindUpdateFiles(QStringLiteral("/nonexistent/folder"), true, true).isEmpty());
}

TEST(FindUpdateFilesTest, TheExtensionTable)
{
    // The order of this table is the order of the extension groups in the listing, as the first
    // search case shows.
    EXPECT_EQ(UpdateFolderExtensions(),
              QStringList({QStringLiteral("ndu"), QStringLiteral("idl"), QStringLiteral("niu"), QStringLiteral("ddu"),
                           QStringLiteral("dpu"), QStringLiteral("dlu"), QStringLiteral("fix"), QStringLiteral("dau"),
                           QStringLiteral("zip")}));
}

} // namespace
