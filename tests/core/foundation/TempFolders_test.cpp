/*
 * Checks GetTempFolder, which creates or reuses a folder named kcentral-<effective user id> under
 * the system temporary folder. It keeps that folder at mode 0700 and refuses a link or a file in
 * its place. Also checks CreateTimeStampFolder, which makes a new 0700 subfolder named by a prefix
 * and a 14-digit time stamp. The fixture makes the temporary folder one of its own, so each test
 * starts empty.
 */
#include "ScopedTempDir.h"
#include "foundation/Errors.h"
#include "foundation/TempFolders.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// lstat looks at a link itself, not at its target. The result is the permission bits, or
// mode_t(-1) when the path does not exist.
mode_t ModeOf(const QString &path)
{
    struct stat st;
    return lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

// The system's temporary folder (TMPDIR) points at a folder of the test's own.
class TempFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.IsValid());
        // Stops the test if the temporary folder is not the fixture's, so nothing touches the real
        // one.
        ASSERT_EQ(QDir::tempPath(), root.Path());
    }
    QString Private() const { return root.Path() + QStringLiteral("/kcentral-%1").arg(geteuid()); }

    ScopedTempDir root;
};

TEST_F(TempFoldersTest, TheTemporaryFolderIsAPrivateFolderOfTheUser)
{
    const QString folder = GetTempFolder(QString());
    // The returned path ends in a slash, so names can be appended directly.
    EXPECT_EQ(folder, Private() + QLatin1Char('/'));
    EXPECT_TRUE(QFileInfo(Private()).isDir());
    EXPECT_EQ(ModeOf(Private()), mode_t(0700));
    EXPECT_EQ(GetTempFolder(QString()), folder); // found again on the next call

    // Widened permissions are narrowed back to 0700 on the next call.
    ASSERT_EQ(chmod(QFile::encodeName(Private()).constData(), 0777), 0);
    EXPECT_EQ(GetTempFolder(QString()), folder);
    EXPECT_EQ(ModeOf(Private()), mode_t(0700));
}

TEST_F(TempFoldersTest, ALinkOrAFileInPlaceOfThePrivateFolderIsRefused)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), Private()));
    EXPECT_THROW(GetTempFolder(QString()), EKCentralError);
    // The link's target keeps its mode, so GetTempFolder changed no permission through the link.
    EXPECT_EQ(ModeOf(elsewhere.path()), mode_t(0700)); // QTemporaryDir's own mode, untouched
    ASSERT_TRUE(QFile::remove(Private()));

    // A plain file in that place is refused as well.
    QFile file(Private());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_THROW(GetTempFolder(QString()), EKCentralError);
}

TEST_F(TempFoldersTest, TimeStampFoldersAreAlwaysNewEvenWithinOneSecond)
{
    const QString base = GetTempFolder(QString());
    QStringList folders;
    // Three calls within the same second still give three folders, and the pattern allows an "_N"
    // suffix after the 14 digits for that.
    for (int i = 0; i < 3; ++i)
        folders.append(CreateTimeStampFolder(base, QStringLiteral("nu_")));
    folders.removeDuplicates();
    ASSERT_EQ(folders.size(), 3);
    const QRegularExpression shape(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(base) + QStringLiteral("nu_\\d{14}(_\\d+)?/")));
    for (const QString &folder : folders) {
        EXPECT_TRUE(shape.match(folder).hasMatch()) << folder.toStdString();
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_EQ(ModeOf(folder), mode_t(0700));
    }
}

TEST_F(TempFoldersTest, ALinkWithATimeStampNameIsNeverUsed)
{
    const QString base = GetTempFolder(QString());
    QTemporaryDir elsewhere;
    // Links for this second and the next, in case the clock ticks meanwhile.
    const QDateTime now = QDateTime::currentDateTime();
    // Covering two seconds keeps the test valid if the clock ticks between these links and the
    // call.
    for (int s = 0; s < 2; ++s)
        ASSERT_TRUE(QFile::link(elsewhere.path(), base + QStringLiteral("nufd_") + TimeStampText(now.addSecs(s))));
    const QString folder = CreateTimeStampFolder(base, QStringLiteral("nufd_"));
    // cleanPath drops the trailing slash, so isSymLink looks at the entry itself.
    EXPECT_FALSE(QFileInfo(QDir::cleanPath(folder)).isSymLink());
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(TimeStampTextTest, FourteenDigits)
{
    // The stamp is year, month, day, hour, minute and second, each zero-padded.
    EXPECT_EQ(TimeStampText(QDateTime(QDate(2011, 3, 15), QTime(10, 15, 0))), QStringLiteral("20110315101500"));
}

} // namespace
