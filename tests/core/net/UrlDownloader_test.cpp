/*
 * Checks TUrlDownloader against a loopback HTTP server. Download fetches a URL into a target file
 * and returns true, or returns false with a reason in error. On success the body lands byte for
 * byte, progress is reported, the request asks for an uncached, uncompressed copy and a redirect
 * within the same server is followed. On every failure the file that was already there keeps its
 * bytes and no other entry appears in its folder. IsPlainDownloadName accepts only bare file names
 * made of Windows-1251 characters without controls.
 */
#include "net/UrlDownloader.h"
#include "LoopbackHttpServer.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kPath = QStringLiteral("/m/nzok_updates/10022011.DLU");
const QByteArray kOld = "the copy downloaded before";

// Every value from 0 to 255 in turn, so any text conversion or truncation at a zero byte would
// change the stored bytes.
QByteArray EveryByteValue(int repeats)
{
    QByteArray bytes;
    for (int r = 0; r < repeats; ++r)
        for (int b = 0; b < 256; ++b)
            bytes += char(b);
    return bytes;
}

class UrlDownloaderTest : public ::testing::Test
{
protected:
    // A QTemporaryDir that could not be created would make every path below meaningless.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString Target() const { return folder.path() + QStringLiteral("/10022011.DLU"); }
    QUrl Url(const QString &path = kPath) const { return QUrl(server.BaseUrl() + path); }
    // AllEntries and Hidden make any leftover temporary file, dot-file or subfolder visible.
    QStringList FolderEntries() const
    {
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir folder;
    LoopbackHttpServer server;
    TUrlDownloader downloader;
};

TEST_F(UrlDownloaderTest, StoresTheWholeBodyByteForByteAndReportsProgress)
{
    const QByteArray body = EveryByteValue(2000); // 512 000 bytes, several chunks
    server.Set(kPath, {200, body});
    // A file from before, which the download must replace.
    WriteFileBytes(Target(), kOld);
    QList<QPair<qint64, qint64>> progress;
    downloader.SetProgressCallback([&](qint64 received, qint64 total) { progress.append({received, total}); });

    QString error;
    ASSERT_TRUE(downloader.Download(Url(), Target(), error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(ReadFileBytes(Target()), body);
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("10022011.DLU")}); // no temporary file left
    ASSERT_FALSE(progress.isEmpty());
    // The last report has received equal to total, both being the body size.
    EXPECT_EQ(progress.last(), (QPair<qint64, qint64>(body.size(), body.size())));
}

TEST_F(UrlDownloaderTest, AsksForTheServersCurrentCopyUncompressed)
{
    server.Set(kPath, {200, "x"});
    QString error;
    ASSERT_TRUE(downloader.Download(Url(), Target(), error)) << error.toStdString();
    ASSERT_EQ(server.RequestHeads().size(), 1);
    const QByteArray head = server.RequestHeads().first().toLower();
    // The head is lowercased, so header names and the path are compared without regard to case.
    EXPECT_TRUE(head.startsWith("get /m/nzok_updates/10022011.dlu http/1.1\r\n")) << head.toStdString();
    EXPECT_TRUE(head.contains("\r\ncache-control: no-cache\r\n"));
    EXPECT_TRUE(head.contains("\r\npragma: no-cache\r\n"));
    EXPECT_TRUE(head.contains("\r\naccept-encoding: identity\r\n"));
}

TEST_F(UrlDownloaderTest, FollowsARedirectWithinTheSameServer)
{
    server.Redirect(kPath, QStringLiteral("/moved/10022011.DLU"));
    server.Set(QStringLiteral("/moved/10022011.DLU"), {200, "moved body"});
    QString error;
    ASSERT_TRUE(downloader.Download(Url(), Target(), error)) << error.toStdString();
    EXPECT_EQ(ReadFileBytes(Target()), QByteArray("moved body"));
}

// Every failure: false with a reason, no file that looks whole, and the copy
// downloaded before stays as it was.
struct FailureCase
{
    // Each case prepares the servers or the downloader, returns the URL to fetch and names a part
    // the error text must contain.
    const char *name;
    std::function<QUrl(LoopbackHttpServer &server, LoopbackHttpServer &other, TUrlDownloader &downloader)> arrange;
    const char *reasonPart;
};

class UrlDownloaderFailureTest : public UrlDownloaderTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(UrlDownloaderFailureTest, FailsWithAReasonAndKeepsTheOldFile)
{
    LoopbackHttpServer other;
    // The old copy is written before each case, so any change to it shows.
    WriteFileBytes(Target(), kOld);
    const QUrl url = GetParam().arrange(server, other, downloader);
    QString error;
    EXPECT_FALSE(downloader.Download(url, Target(), error));
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().reasonPart))) << error.toStdString();
    EXPECT_EQ(ReadFileBytes(Target()), kOld);
    // No partial or temporary file may remain beside the old copy.
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("10022011.DLU")});
}

QUrl At(LoopbackHttpServer &server, const QString &path = kPath)
{
    return QUrl(server.BaseUrl() + path);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UrlDownloaderFailureTest,
    ::testing::Values(
        FailureCase{"NotFound", [](auto &server, auto &, auto &) { return At(server); }, "404 Not Found"},
        FailureCase{"ConnectionRefused",
                    [](auto &, auto &, auto &) {
                        return QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(LoopbackHttpServer::UnusedPort()));
                    },
                    "Connection refused"},
        FailureCase{"CutShort",
                    [](auto &server, auto &, auto &) {
                        // The body is 40 × 256 = 10 240 bytes, 5 000 fewer than the 15 240 given
                        // as the third value.
                        server.Set(kPath, {200, EveryByteValue(40), 40 * 256 + 5000});
                        return At(server);
                    },
                    "Грешка при сваляне"},
        FailureCase{"Silent",
                    [](auto &server, auto &, auto &downloader) {
                        LoopbackHttpServer::Response stall;
                        stall.stall = true;
                        server.Set(kPath, stall);
                        // A short timeout, so the stalled response fails quickly.
                        downloader.SetTimeout(300);
                        return At(server);
                    },
                    "не изпрати данни"},
        FailureCase{"RedirectToAnotherServer",
                    [](auto &server, auto &other, auto &) {
                        other.Set(kPath, {200, "foreign"});
                        // The redirect points at the second loopback server, and the downloader
                        // refuses it.
                        server.Redirect(kPath, other.BaseUrl() + kPath);
                        return At(server);
                    },
                    "друг сървър"},
        FailureCase{"NotHttp", [](auto &, auto &, auto &) { return QUrl(QStringLiteral("file:///etc/passwd")); },
                    "Невалиден адрес"}),
    [](const ::testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

TEST(IsPlainDownloadName, AcceptsOnlyPlainWindows1251Names)
{
    // Cyrillic letters, spaces, leading dots (other than "." and "..") and several dots are
    // accepted.
    for (const QString &name : {QStringLiteral("10022011.DLU"), QStringLiteral("Лекарства 2011.zip"),
                               QStringLiteral("..x"), QStringLiteral("a.b.c")})
        EXPECT_TRUE(IsPlainDownloadName(name)) << name.toStdString();
    // Rejected: empty, "." and "..", both path separators, a line break, characters outside
    // Windows-1251, and the C1 and DEL control characters.
    for (const QString &name : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("../x"),
                               QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral("a\nb"),
                               QStringLiteral("日本.DLU"), QStringLiteral("a\u0098b.DLU"), QStringLiteral("a\u0085.DLU"),
                               QStringLiteral("a\u007Fb")})
        EXPECT_FALSE(IsPlainDownloadName(name)) << name.toStdString();
}

} // namespace
