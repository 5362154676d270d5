/*
 * Tests how TNZOKFilesManager scans a folder for update files: which names it lists, how it orders
 * them, how it reads zip packages into a private temporary unzip folder, and how it reports an
 * empty folder, a missing unpacker or a failed read. Each test fills the folder of an
 * UpdateTestApp, points the manager's ScanDir at it and calls Scan, then checks Count and Items.
 * The message boxes recorded by RecordingOperator show what the user would have seen. Unzip
 * folders that a scan registers in TempDirs are removed afterwards, by TearDown or by the test
 * that made its own manager.
 */
#include "QtPrinters.h"
#include "RecordingOperator.h"
#include "UpdateTestApp.h"
#include "foundation/Errors.h"
#include "foundation/TempFolders.h"
#include "updates/NZOKFilesManager.h"
#include "updates/UpdateFileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// The exact error text that a scan which is not silent shows when it finds no update file.
const QString kNoFiles = QStringLiteral("Директорията не съдържа актуализационни файлове!");

// Members are built in declaration order, so app and ui exist before manager is built from
// app.options and ui.
class FilesManagerTest : public ::testing::Test
{
protected:
    // Every scan that unpacks a package registers its unzip folder in TempDirs, so removing that
    // list here keeps the temp folder from filling up across tests.
    void TearDown() override { RemoveFolders(manager.TempDirs()); }

    // Scan leaves ScanDir ending in '/', as the empty-folder test checks, so ScanDir is set from
    // the app's folder again before every scan.
    void Scan(bool silent = false)
    {
        manager.ScanDir = app.ScanDir();
        manager.Scan(silent);
    }

    // Gives the bare names in list order, so the expectations hold whether a file lies in the scan
    // folder or in an unzip folder.
    QStringList ListedNames() const
    {
        QStringList names;
        for (int i = 0; i < manager.Count(); ++i)
            names.append(FileNameOf(manager.Items(i).FileName));
        return names;
    }

    // A zip package in the scan folder.
    void PutZip(const QString &name, const QList<std::pair<QString, QByteArray>> &files)
    {
        // The package sits in the scan folder beside the plain files, where Scan finds it like any
        // other entry.
        UpdateTestApp::MakeZip(app.ScanDir() + QLatin1Char('/') + name, files);
    }

    UpdateTestApp app;
    RecordingOperator ui;
    TNZOKFilesManager manager{*app.options, ui};
};

// A file of an ordering case; a fix package when `fixDate` is given.
struct FileEntry
{
    // Name of the file written into the scan folder of the case.
    const char *name;
    // nullptr writes a plain file; any other value, the empty string included, writes a fix
    // package, so "" gives a fix package without a date.
    const char *fixDate = nullptr;
    // Kept as text so that an unreadable index such as "x12" can be tested.
    const char *fixIndex = nullptr;
};

struct OrderCase
{
    // Printed when the case fails, to tell the cases apart.
    const char *what;
    QList<FileEntry> files;
    // Names in the order the scan must list them.
    QList<const char *> expected;
};

// Turns the UTF-8 literals of a case into a QStringList that can be compared with the listed
// names.
QStringList Texts(const QList<const char *> &items)
{
    QStringList texts;
    for (const char *item : items)
        texts.append(QString::fromUtf8(item));
    return texts;
}

TEST_F(FilesManagerTest, OrdersByDateThenKindThenFixIndex)
{
    // First case traced: all five files share the date 15.03.2011, so the kinds come out in the
    // order NDU, IDL, NIU, and then the fix packages by index, B (1) before A (2). In the fourth
    // case the unreadable "x12" counts as 0, so B.FIX comes first. A.FIX then precedes C.FIX
    // although C.FIX was written first, so the tie follows the order in which the scan reads the
    // folder, not the order of creation.
    const OrderCase cases[] = {
        {"one date: kinds ascending, then fix packages by index",
         {{"MKBPHARM-15-03-2011.NIU"}, {"DRUGS-15-03-2011.NDU"}, {"A.FIX", "15.03.2011", "2"},
          {"DRUG-MKB-15-03-2011.IDL"}, {"B.FIX", "15.03.2011", "1"}},
         {"DRUGS-15-03-2011.NDU", "DRUG-MKB-15-03-2011.IDL", "MKBPHARM-15-03-2011.NIU", "B.FIX", "A.FIX"}},
        {"dates ascending whatever the kinds",
         {{"DRUGS-15-03-2011.NDU"}, {"MKBPHARM-01-01-2011.NIU"}, {"STICKERS-10-02-2011.DDU"}},
         {"MKBPHARM-01-01-2011.NIU", "STICKERS-10-02-2011.DDU", "DRUGS-15-03-2011.NDU"}},
        {"no date first; a fix package without date after the other undated files",
         {{"DRUGS-01-01-2011.NDU"}, {"X.FIX", "", "3"}, {"PRESC.DPU"}},
         {"PRESC.DPU", "X.FIX", "DRUGS-01-01-2011.NDU"}},
        {"equal fix indexes keep their listed order; an unreadable index is 0",
         {{"C.FIX", "01.02.2010", "1"}, {"A.FIX", "01.02.2010", "1"}, {"B.FIX", "01.02.2010", "x12"}},
         {"B.FIX", "A.FIX", "C.FIX"}},
        {"old variants before fix packages, fix packages after the dated kinds",
         {{"DRUGS-01-02-2010.NDU"}, {"F.FIX", "01.02.2010", "4"}, {"01022010.DLU"}, {"STIKERS-01-02-2010.DDU"}},
         {"01022010.DLU", "DRUGS-01-02-2010.NDU", "STIKERS-01-02-2010.DDU", "F.FIX"}},
        {"a single fix package of a date stays where the kind order puts it",
         {{"G.FIX", "01.02.2010", "9"}, {"01022010.DLU"}},
         {"01022010.DLU", "G.FIX"}},
    };
    // Each case gets its own folder and manager, so the files of one case never show up in the
    // next.
    for (const OrderCase &c : cases) {
        UpdateTestApp caseApp;
        for (const FileEntry &f : c.files) {
            if (f.fixDate)
                caseApp.PutFix(QLatin1String(f.name), QLatin1String(f.fixDate), QLatin1String(f.fixIndex));
            else
                caseApp.Put(QLatin1String(f.name));
        }
        TNZOKFilesManager caseManager(*caseApp.options, ui);
        caseManager.ScanDir = caseApp.ScanDir();
        caseManager.Scan(false);
        QStringList names;
        for (int i = 0; i < caseManager.Count(); ++i)
            names.append(FileNameOf(caseManager.Items(i).FileName));
        EXPECT_EQ(names, Texts(c.expected)) << c.what;
        RemoveFolders(caseManager.TempDirs());
    }
    // The shared ui collects the boxes of all six scans, and ordering alone must never show one.
    EXPECT_TRUE(ui.boxes.isEmpty());
}

TEST_F(FilesManagerTest, AnEmptyFolderGivesAnEmptyListAndTheMessageUnlessSilent)
{
    // A non-update name, an update name with an extra suffix, and a folder carrying an update
    // extension must each be passed over.
    app.Put(QStringLiteral("readme.txt"));
    app.Put(QStringLiteral("DRUGS-15-03-2011.NDU.bak"));
    QDir().mkpath(app.ScanDir() + QStringLiteral("/folder.NDU"));
    // A silent scan of a folder without update files gives an empty list and no box.
    Scan(true);
    EXPECT_EQ(manager.Count(), 0);
    EXPECT_TRUE(ui.boxes.isEmpty());

    Scan(false);
    EXPECT_EQ(manager.Count(), 0);
    ASSERT_EQ(ui.boxes.size(), 1);
    EXPECT_EQ(ui.boxes.first().text, kNoFiles);
    EXPECT_EQ(ui.boxes.first().type, TMsgDlgType::mtError);
    // ScanDir is stored with a trailing '/' after the scan.
    EXPECT_TRUE(manager.ScanDir.endsWith(QLatin1Char('/')));
}

// A zip is unpacked into exactly one folder under the temp folder, named "nu_" with fourteen
// digits. The optional "_n" suffix keeps apart folders made within the same second. Each item has
// FromZip set, points into that folder, and takes its UpdateDate from its name, so
// DRUGS-15-03-2011 gives 2011-03-15.
TEST_F(FilesManagerTest, FilesOfAZipPackageAreListedFromTheUnzipFolder)
{
    PutZip(QStringLiteral("pack.zip"),
           {{QStringLiteral("DRUGS-15-03-2011.NDU"), "d"}, {QStringLiteral("MKBPHARM-15-03-2011.NIU"), "m"}});
    Scan();
    ASSERT_EQ(manager.Count(), 2);
    ASSERT_EQ(manager.TempDirs().size(), 1);
    const QString unzipDir = manager.TempDirs().first();
    EXPECT_TRUE(unzipDir.startsWith(GetTempFolder(QString())));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/nu_[0-9]{14}(_[0-9]+)?/$")).match(unzipDir).hasMatch()) << unzipDir.toStdString();
    EXPECT_EQ(ListedNames(), QStringList({QStringLiteral("DRUGS-15-03-2011.NDU"), QStringLiteral("MKBPHARM-15-03-2011.NIU")}));
    for (int i = 0; i < manager.Count(); ++i) {
        EXPECT_TRUE(manager.Items(i).FromZip);
        EXPECT_EQ(manager.Items(i).FileName, unzipDir + FileNameOf(manager.Items(i).FileName));
        EXPECT_TRUE(QFileInfo(manager.Items(i).FileName).isFile());
        EXPECT_EQ(manager.Items(i).UpdateDate, QDate(2011, 3, 15));
    }
    EXPECT_EQ(ReadFileBytes(manager.Items(0).FileName), QByteArray("d"));
    EXPECT_TRUE(ui.boxes.isEmpty());
}

// Names are compared without regard to case: the lower-case plain file hides the upper-case packed
// file of the same name, while the other packed file is still listed.
TEST_F(FilesManagerTest, APlainFileWinsOverAPackedOneOfTheSameName)
{
    app.Put(QStringLiteral("drugs-15-03-2011.ndu"), "plain");
    PutZip(QStringLiteral("PACK.ZIP"), // upper case: extracted all the same
           {{QStringLiteral("DRUGS-15-03-2011.NDU"), "packed"}, {QStringLiteral("STICKERS-15-03-2011.DDU"), "s"}});
    Scan();
    ASSERT_EQ(ListedNames(), QStringList({QStringLiteral("drugs-15-03-2011.ndu"), QStringLiteral("STICKERS-15-03-2011.DDU")}));
    EXPECT_FALSE(manager.Items(0).FromZip);
    EXPECT_EQ(manager.Items(0).FileName, app.ScanDir() + QStringLiteral("/drugs-15-03-2011.ndu"));
    EXPECT_TRUE(manager.Items(1).FromZip);
}

// A package that cannot be read just adds no files and shows no box. The undated PRESC.DPU is
// listed before the dated file.
TEST_F(FilesManagerTest, ABrokenPackageYieldsNoFilesAndTheOthersAreRead)
{
    app.Put(QStringLiteral("broken.zip"), "this is no zip archive");
    PutZip(QStringLiteral("good.zip"), {{QStringLiteral("DRUGS-15-03-2011.NDU"), "d"}});
    app.Put(QStringLiteral("PRESC.DPU"));
    Scan();
    EXPECT_EQ(ListedNames(), QStringList({QStringLiteral("PRESC.DPU"), QStringLiteral("DRUGS-15-03-2011.NDU")}));
    EXPECT_TRUE(ui.boxes.isEmpty());
}

TEST_F(FilesManagerTest, OnlyUpdateFilesOfAPackageAreListed)
{
    // Only the fix package is listed: a text file and a nested zip inside a package are not taken.
    PutZip(QStringLiteral("mixed.zip"), {{QStringLiteral("readme.txt"), "r"},
                                         {QStringLiteral("inner.zip"), "z"},
                                         {QStringLiteral("UPD.FIX"), "<nzok_update_date>01.02.2010</nzok_update_date>"}});
    Scan();
    EXPECT_EQ(ListedNames(), QStringList({QStringLiteral("UPD.FIX")}));
}

// A package may store links; a link is never listed, so a package cannot
// make the scan read a file that it does not carry itself.
TEST_F(FilesManagerTest, LinksStoredInAPackageAreNotListed)
{
    QTemporaryDir staging;
    WriteFileBytes(staging.path() + QStringLiteral("/DRUGS-15-03-2011.NDU"), "d");
    // A relative link inside the staging folder, so that the package can carry it as a link.
    ASSERT_TRUE(QFile::link(QStringLiteral("DRUGS-15-03-2011.NDU"), staging.path() + QStringLiteral("/PRESC.DPU")));
    QProcess zipper;
    zipper.setWorkingDirectory(staging.path());
    // The arguments tell the built unpacker to add both files to a zip and to store the link as a
    // link instead of the file it points to; -bso0 turns off its normal output.
    zipper.start(UpdateTestApp::BuiltTool(kUnpackerProgram),
                 {QStringLiteral("a"), QStringLiteral("-tzip"), QStringLiteral("-snl"), QStringLiteral("-bso0"),
                  app.ScanDir() + QStringLiteral("/links.zip"), QStringLiteral("DRUGS-15-03-2011.NDU"),
                  QStringLiteral("PRESC.DPU")});
    ASSERT_TRUE(zipper.waitForFinished(30000));
    ASSERT_EQ(zipper.exitCode(), 0);
    Scan();
    // This proves that the link really reached the unzip folder, so the check below tests the
    // filtering and not a failed extraction.
    ASSERT_TRUE(QFileInfo(manager.TempDirs().first() + QStringLiteral("PRESC.DPU")).isSymLink()); // it was extracted
    EXPECT_EQ(ListedNames(), QStringList({QStringLiteral("DRUGS-15-03-2011.NDU")}));
}

// Entry names of a package never become paths outside the private unzip
// folder: a parent or absolute folder, a link followed by an entry of the
// same name, or a link to a folder followed by an entry inside it, and names
// of the program's own files stay in the unzip folder.
TEST_F(FilesManagerTest, HostileEntryNamesOfAPackageStayInTheUnzipFolder)
{
    // python3 writes the package because its zipfile module can store link entries and names that
    // reach outside their folder.
    const QString python3 = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python3.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    // The program's config file and its Decrypt link are recorded first, so any overwrite by an
    // entry of the same name or through a link can be seen after the scan.
    const QString victim = app.AppDir() + QStringLiteral("/kcentral_config.ini");
    const QByteArray config = ReadFileBytes(victim);
    const QString decrypt = QFileInfo(app.AppDir() + QStringLiteral("/Decrypt")).symLinkTarget();
    // The folder above the scan folder; its listing before the scan is compared with its listing
    // after, to catch parent-folder and absolute entries.
    const QString outside = QFileInfo(app.ScanDir()).absolutePath();
    const QStringList before = QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const QString script = QStringLiteral(
        "import sys, stat, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
        "def link(name, target):\n"
        "    i = zipfile.ZipInfo(name); i.create_system = 3; i.external_attr = (stat.S_IFLNK | 0o777) << 16\n"
        "    z.writestr(i, target)\n"
        "link('PRESC.DPU', sys.argv[2])\n"
        "z.writestr('PRESC.DPU', 'evil')\n"
        "link('FOLDER.DPU', sys.argv[3])\n"
        "z.writestr('FOLDER.DPU/DRUGS-15-03-2011.NDU', 'through a link')\n"
        "z.writestr('../DRUGS-16-03-2011.NDU', 'parent')\n"
        "z.writestr(sys.argv[3] + '/DRUGS-17-03-2011.NDU', 'absolute')\n"
        "z.writestr('kcentral_config.ini', '[Main]\\r\\nServerName=attacker.example:3306\\r\\n')\n"
        "z.writestr('Decrypt', '#!/bin/sh\\n')\n"
        "z.close()\n");
    QProcess python;
    python.start(python3, {QStringLiteral("-c"), script, app.ScanDir() + QStringLiteral("/hostile.zip"), victim, outside});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();

    // After the scan nothing outside the unzip folder has changed, and every listed item lies
    // inside that folder and is not a link.
    Scan();
    EXPECT_EQ(ReadFileBytes(victim), config);
    EXPECT_EQ(QFileInfo(app.AppDir() + QStringLiteral("/Decrypt")).symLinkTarget(), decrypt);
    EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    for (int i = 0; i < manager.Count(); ++i) {
        EXPECT_TRUE(manager.Items(i).FileName.startsWith(manager.TempDirs().first())) << manager.Items(i).FileName.toStdString();
        EXPECT_FALSE(QFileInfo(manager.Items(i).FileName).isSymLink());
    }
    EXPECT_FALSE(ListedNames().contains(QStringLiteral("FOLDER.DPU")));
}

TEST_F(FilesManagerTest, AMissingUnpackerIsReportedAndThePlainFilesAreListed)
{
    // The false argument builds the app without its unpacker, so the package cannot be opened.
    UpdateTestApp bare(false);
    RecordingOperator bareUi;
    TNZOKFilesManager bareManager(*bare.options, bareUi);
    bare.Put(QStringLiteral("DRUGS-15-03-2011.NDU"));
    UpdateTestApp::MakeZip(bare.ScanDir() + QStringLiteral("/pack.zip"), {{QStringLiteral("PRESC.DPU"), "p"}});
    bareManager.ScanDir = bare.ScanDir();
    bareManager.Scan(false);
    // The folders are removed before the assertions, because an ASSERT that fails returns at once
    // and would leave them behind.
    RemoveFolders(bareManager.TempDirs());
    ASSERT_EQ(bareManager.Count(), 1);
    EXPECT_EQ(FileNameOf(bareManager.Items(0).FileName), QStringLiteral("DRUGS-15-03-2011.NDU"));
    ASSERT_EQ(bareUi.boxes.size(), 1);
    EXPECT_EQ(bareUi.boxes.first().type, TMsgDlgType::mtWarning);
    // The warning names the full path where the unpacker was looked for, and the plain file is
    // still listed.
    EXPECT_TRUE(bareUi.boxes.first().text.contains(bare.AppDir() + QLatin1Char('/') + kUnpackerProgram));
}

// A scan that fails while reading its entries leaves no list behind: neither
// the list of the scan before nor a part of the new one.
TEST_F(FilesManagerTest, AScanErrorEmptiesTheList)
{
    app.Put(QStringLiteral("DRUGS-15-03-2011.NDU"));
    app.Put(QStringLiteral("PRESC.DPU"));
    Scan();
    ASSERT_EQ(manager.Count(), 2);

    struct Broken
    {
        const char *name;
        QByteArray content;
    };
    const Broken broken[] = {
        {"Z.FIX", "<nzok_update_date>31.02.2011</nzok_update_date>"}, // read last: the others are made first
        {"OLD.NDU", "not encoded"},
    };
    for (const Broken &b : broken) {
        const QString path = app.Put(QLatin1String(b.name), b.content);
        manager.ScanDir = app.ScanDir();
        // A throwing scan must end with Count 0: neither the two items of the earlier scan nor a
        // part of the new list remain.
        EXPECT_THROW(manager.Scan(false), EKCentralError) << b.name;
        EXPECT_EQ(manager.Count(), 0) << b.name;
        QFile::remove(path);
    }
    // With the broken file gone, the same folder lists both files again, so the failure left
    // nothing behind.
    Scan();
    EXPECT_EQ(manager.Count(), 2);
}

TEST_F(FilesManagerTest, FoldersMadeInOneSecondNeverMeet)
{
    app.Put(QStringLiteral("DRUGS-15-03-2011.NDU"));
    // Two scans in quick succession each make an unzip folder, and the two must differ.
    Scan();
    Scan();
    // NewDownloadDir makes a "nufd_" folder under the temp folder but does not register it in
    // TempDirs; that takes AddTempDir, which appends it at the end.
    const QString first = manager.NewDownloadDir();
    const QString second = manager.NewDownloadDir();
    const QStringList unzip = manager.TempDirs();
    RemoveFolders({first, second});
    ASSERT_EQ(unzip.size(), 2);
    EXPECT_NE(unzip.at(0), unzip.at(1));
    EXPECT_NE(first, second);
    for (const QString &folder : {first, second}) {
        EXPECT_TRUE(folder.startsWith(GetTempFolder(QString()) + QStringLiteral("nufd_"))) << folder.toStdString();
        EXPECT_TRUE(folder.endsWith(QLatin1Char('/')));
    }
    // Registered only when their user says so.
    EXPECT_EQ(manager.TempDirs().size(), 2);
    manager.AddTempDir(first);
    EXPECT_EQ(manager.TempDirs().last(), first);
}

TEST_F(FilesManagerTest, FilesDirIsTheConfiguredFolderAndIndexesOutsideTheListAreRefused)
{
    // FilesDir is the program folder's "updates/" subfolder, and it exists as a folder.
    EXPECT_EQ(manager.FilesDir(), app.AppDir() + QStringLiteral("/updates/"));
    EXPECT_TRUE(QFileInfo(manager.FilesDir()).isDir());
    app.Put(QStringLiteral("PRESC.DPU"));
    Scan();
    EXPECT_EQ(manager.Count(), 1);
    // Items throws ERangeError both past the end of the list and for a negative index.
    EXPECT_THROW(manager.Items(1), ERangeError);
    EXPECT_THROW(manager.Items(-1), ERangeError);
    manager.Clear();
    EXPECT_EQ(manager.Count(), 0);
}

} // namespace
