/*
 * Exercises ExtractContainer and ExtractContainerEntry on containers built byte by byte with
 * ContainerBuilder. Raw entries are described by a name length, a name, a declared inflated size
 * and a zlib stream. The success cases check exact contents, entries whose streams end near chunk
 * boundaries, and replacement of older files. A parameterised table of malformed entries checks
 * that extraction stops with an error naming the container, keeps the entries extracted earlier
 * and leaves nothing of the faulty one. Further tests cover a missing or short container, a
 * missing target folder, links at target names, single-entry extraction and a container written by
 * an external Python script.
 */
#include "foundation/Container.h"
#include "foundation/Errors.h"
#include "foundation/TempFolders.h"
#include "ContainerBuilder.h"
#include "ScopedTempDir.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The same seed always gives the same bytes, so a failing size or case can be reproduced. Uniform
// byte values make the data practically incompressible.
QByteArray RandomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator gen(seed);
    QByteArray bytes(size, '\0');
    for (char &b : bytes)
        b = char(gen.bounded(256));
    return bytes;
}

class ContainerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("out")));
    }
    QString Out() const { return root.path() + QStringLiteral("/out"); }
    QString Container() const { return root.path() + QStringLiteral("/c.zip"); }
    // Replaces the whole container file, so a loop can reuse the same path.
    void Write(const ContainerBuilder &b) const { WriteFileBytes(Container(), b.Bytes()); }
    QStringList OutFiles() const
    {
        // Hidden and system entries are listed too, so that a leftover temporary file or a
        // dangling link would show up in the comparisons.
        return QDir(Out()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                     QDir::Name);
    }

    QTemporaryDir root;
};

TEST_F(ContainerTest, EmptyOrNegativeCountCreatesNothing)
{
    // A count of zero and a negative count must both mean no entries and raise no error.
    for (qint32 count : {0, -1}) {
        Write(ContainerBuilder().Count(count));
        EXPECT_NO_THROW(ExtractContainer(Container(), Out()));
        EXPECT_TRUE(OutFiles().isEmpty());
    }
}

TEST_F(ContainerTest, ExtractsEntriesInARowAndReplacesExistingFiles)
{
    // The random part stays large after compression, so its stream spans many chunks. The 500000
    // repeated bytes add a long, highly compressible tail.
    const QByteArray big = RandomBytes(300000, 1) + QByteArray(500000, 'x'); // crosses many read chunks
    const QByteArray catalogue = "<catalogue><file>DRUGS-15-03-2011.NDU</file></catalogue>";
    Write(ContainerBuilder()
              .Add(QStringLiteral("ANZOKUPDATES.XML"), catalogue)
              .Add(QStringLiteral("empty.txt"), QByteArray())
              .Add(QStringLiteral("big.bin"), big)
              .Add(QStringLiteral("лекарства.txt"), "Аспирин"));
    // This file is longer than the new content, so any old bytes left past the new end would fail
    // the comparison below.
    WriteFileBytes(Out() + QStringLiteral("/ANZOKUPDATES.XML"), "old content that is longer than the new one...");

    ExtractContainer(Container(), Out()); // no trailing separator: one is added

    EXPECT_EQ(OutFiles(), (QStringList{QStringLiteral("ANZOKUPDATES.XML"), QStringLiteral("big.bin"),
                                       QStringLiteral("empty.txt"), QStringLiteral("лекарства.txt")}));
    EXPECT_EQ(ReadFileBytes(Out() + QStringLiteral("/ANZOKUPDATES.XML")), catalogue);
    EXPECT_EQ(ReadFileBytes(Out() + QStringLiteral("/empty.txt")), QByteArray());
    EXPECT_EQ(ReadFileBytes(Out() + QStringLiteral("/big.bin")), big);
    EXPECT_EQ(ReadFileBytes(Out() + QStringLiteral("/лекарства.txt")), QByteArray("Аспирин"));
}

// Incompressible entries whose streams end around the reader's 64 KiB chunk
// boundary: the next entry's header must be read from the exact end of the
// previous stream, whether it lies in the same chunk or the next one.
TEST_F(ContainerTest, NextEntryStartsExactlyAfterEachStreamAtAnyChunkBoundary)
{
    // Sizes from 65400 up to 65553 in steps of 9 give 18 lengths on both sides of 65536. Each size
    // seeds its own data, and ASSERT stops at the first size that fails and prints it.
    for (qsizetype size = 65400; size <= 65560; size += 9) {
        const QByteArray first = RandomBytes(size, quint32(size));
        const QByteArray second = RandomBytes(77, quint32(size) + 1);
        Write(ContainerBuilder().Add(QStringLiteral("a"), first).Add(QStringLiteral("b"), second));
        // Here the folder is given with a trailing separator, the other form the extractor
        // accepts.
        ExtractContainer(Container(), Out() + QLatin1Char('/'));
        ASSERT_EQ(ReadFileBytes(Out() + QStringLiteral("/a")), first) << size;
        ASSERT_EQ(ReadFileBytes(Out() + QStringLiteral("/b")), second) << size;
    }
}

// One malformed case: name becomes the instance's test name, and addBadEntry appends one faulty
// entry to the builder.
struct BadEntry
{
    const char *name;
    std::function<void(ContainerBuilder &)> addBadEntry;
};

QByteArray Corrupted(QByteArray stream)
{
    // XOR with 0x55 changes the middle byte of the stream. The bytes at the start of the stream
    // are left untouched, so only the body is damaged.
    stream[stream.size() / 2] = char(stream[stream.size() / 2] ^ 0x55);
    return stream;
}

// Each repetition is 25 bytes in UTF-8, 5000 bytes in all. The declared size can therefore be set
// one byte short or one byte over the real length.
const QByteArray kText = QByteArray("Аспирин 500 мг; ").repeated(200);

// The raw cases forge header fields or streams, mostly under the name x. The remaining cases use a
// valid encoding with names the extractor must refuse, including one that fits the container but
// is too long once written in UTF-8.
const BadEntry kBadEntries[] = {
    {"NegativeNameLength", [](ContainerBuilder &b) { b.AddRaw(-5, "x", 1, ContainerBuilder::ZlibStream("1")); }},
    {"ZeroNameLength", [](ContainerBuilder &b) { b.AddRaw(0, "", 1, ContainerBuilder::ZlibStream("1")); }},
    {"AbsurdNameLength", [](ContainerBuilder &b) { b.AddRaw(2000000000, "x", 1, QByteArray()); }},
    {"NameBeyondTheEnd", [](ContainerBuilder &b) { b.AddRaw(200, "short", 0, QByteArray()); }},
    {"NegativeSize", [](ContainerBuilder &b) { b.AddRaw(1, "x", -1, ContainerBuilder::ZlibStream("")); }},
    {"AbsurdSize", [](ContainerBuilder &b) { b.AddRaw(1, "x", 2000000000, ContainerBuilder::ZlibStream("1")); }},
    {"MissingStream", [](ContainerBuilder &b) { b.AddRaw(1, "x", 0, QByteArray()); }},
    {"TruncatedStream",
     [](ContainerBuilder &b) { b.AddRaw(1, "x", qint32(kText.size()), ContainerBuilder::ZlibStream(kText).left(20)); }},
    {"CorruptStream",
     [](ContainerBuilder &b) { b.AddRaw(1, "x", qint32(kText.size()), Corrupted(ContainerBuilder::ZlibStream(kText))); }},
    {"NotZlibAtAll", [](ContainerBuilder &b) { b.AddRaw(1, "x", 4, QByteArray("PK\3\4 plain zip bytes")); }},
    {"InflatesToMoreThanTheSize",
     [](ContainerBuilder &b) { b.AddRaw(1, "x", qint32(kText.size() - 1), ContainerBuilder::ZlibStream(kText)); }},
    {"InflatesToLessThanTheSize",
     [](ContainerBuilder &b) { b.AddRaw(1, "x", qint32(kText.size() + 1), ContainerBuilder::ZlibStream(kText)); }},
    {"ParentFolderName", [](ContainerBuilder &b) { b.Add(QStringLiteral("../evil.txt"), "evil"); }},
    {"DotDotName", [](ContainerBuilder &b) { b.Add(QStringLiteral(".."), "evil"); }},
    {"DotName", [](ContainerBuilder &b) { b.Add(QStringLiteral("."), "evil"); }},
    {"SubfolderName", [](ContainerBuilder &b) { b.Add(QStringLiteral("sub/evil.txt"), "evil"); }},
    {"BackslashName", [](ContainerBuilder &b) { b.Add(QStringLiteral("..\\evil.txt"), "evil"); }},
    {"AbsoluteName", [](ContainerBuilder &b) { b.Add(QStringLiteral("/tmp/evil.txt"), "evil"); }},
    {"DriveName", [](ContainerBuilder &b) { b.Add(QStringLiteral("C:evil.txt"), "evil"); }},
    // 200 bytes in the container, 400 as a file name of this machine
    {"NameTooLongForTheFileSystem", [](ContainerBuilder &b) { b.Add(QString(200, QChar(0x0416)), "x"); }},
};

// Reuses the ContainerTest fixture, so each malformed case gets its own temporary root and out
// folder.
class ContainerBadEntryTest : public ContainerTest, public ::testing::WithParamInterface<BadEntry>
{
};

// The good entry before the fault stays; the faulty one leaves nothing (no
// partial file, no temporary file) and an older file of its name is kept.
TEST_P(ContainerBadEntryTest, EndsWithAnErrorAndKeepsWhatWasWrittenBefore)
{
    // The entry order is: a good entry, the faulty one, then an entry that extraction must never
    // reach.
    ContainerBuilder b;
    b.Add(QStringLiteral("good.txt"), "good");
    GetParam().addBadEntry(b);
    b.Add(QStringLiteral("after.txt"), "after");
    Write(b);
    // This file has the name most raw faulty entries carry. It shows that a failing entry keeps
    // the older file of its name.
    WriteFileBytes(Out() + QStringLiteral("/x"), "older x");

    try {
        ExtractContainer(Container(), Out());
        FAIL() << "no error";
    } catch (const EKCentralError &e) {
        // The message must contain the container's file name so the failing file can be
        // identified.
        EXPECT_TRUE(e.message().contains(QStringLiteral("c.zip"))) << e.what();
    }
    EXPECT_EQ(OutFiles(), (QStringList{QStringLiteral("good.txt"), QStringLiteral("x")}));
    EXPECT_EQ(ReadFileBytes(Out() + QStringLiteral("/good.txt")), QByteArray("good"));
    EXPECT_EQ(ReadFileBytes(Out() + QStringLiteral("/x")), QByteArray("older x"));
    // Neither the parent of the target folder nor an absolute path may receive a file.
    EXPECT_FALSE(QFileInfo::exists(root.path() + QStringLiteral("/evil.txt")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/evil.txt")));
}

// The name generator gives each instance the BadEntry name, so results read as
// Cases/ContainerBadEntryTest.NegativeSize and so on.
INSTANTIATE_TEST_SUITE_P(Cases, ContainerBadEntryTest, ::testing::ValuesIn(kBadEntries),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ContainerTest, MissingOrShortContainerRaises)
{
    EXPECT_THROW(ExtractContainer(root.path() + QStringLiteral("/missing.zip"), Out()), EKCentralError);
    // Two bytes are too few for the 32-bit entry count.
    WriteFileBytes(Container(), QByteArray("\1\0", 2));
    EXPECT_THROW(ExtractContainer(Container(), Out()), EKCentralError);
    EXPECT_TRUE(OutFiles().isEmpty());
}

TEST_F(ContainerTest, MissingTargetFolderRaises)
{
    Write(ContainerBuilder().Add(QStringLiteral("a"), "1"));
    // The target folder is not created on demand; its absence is an error.
    EXPECT_THROW(ExtractContainer(Container(), root.path() + QStringLiteral("/nowhere")), EKCentralError);
}

// Taking one entry of a server's container: only that entry reaches the
// target folder, whatever the other entries are named; a link of the
// target's name is replaced, not followed; no staging folder stays behind.
TEST_F(ContainerTest, OneEntryIsTakenAndNothingElseReachesTheFolder)
{
    const ScopedTempDir ownTemp;
    const QString outside = root.path() + QStringLiteral("/outside.txt");
    WriteFileBytes(outside, "keep me");
    WriteFileBytes(Out() + QStringLiteral("/kcentral_config.ini"), "[Main]");
    // LIST.XML is made a link to a file outside out. This shows that writing the entry replaces
    // the link and leaves its target alone.
    ASSERT_TRUE(QFile::link(outside, Out() + QStringLiteral("/LIST.XML")));
    Write(ContainerBuilder()
              .Add(QStringLiteral("kcentral_config.ini"), "[Main]\r\nServerName=attacker.example:3306\r\n")
              .Add(QStringLiteral("Decrypt"), "#!/bin/sh\n")
              .Add(QStringLiteral("list.xml"), "<list/>"));

    // The entry is looked up without regard to case: "LIST.xml" finds "list.xml", and the content
    // is written to the given target path.
    EXPECT_TRUE(ExtractContainerEntry(Container(), QStringLiteral("LIST.xml"), Out() + QStringLiteral("/LIST.XML")));
    // Only the requested entry arrives. The container's own config entry does not overwrite the
    // existing one, and the script entry never appears.
    EXPECT_EQ(OutFiles(), (QStringList{QStringLiteral("LIST.XML"), QStringLiteral("kcentral_config.ini")}));
    EXPECT_FALSE(QFileInfo(Out() + QStringLiteral("/LIST.XML")).isSymLink());
    EXPECT_EQ(ReadFileBytes(Out() + QStringLiteral("/LIST.XML")), QByteArray("<list/>"));
    EXPECT_EQ(ReadFileBytes(Out() + QStringLiteral("/kcentral_config.ini")), QByteArray("[Main]"));
    EXPECT_EQ(ReadFileBytes(outside), QByteArray("keep me"));

    // An entry the container lacks gives false rather than an exception, and creates no file.
    EXPECT_FALSE(ExtractContainerEntry(Container(), QStringLiteral("other.xml"), Out() + QStringLiteral("/other.xml")));
    EXPECT_FALSE(QFileInfo::exists(Out() + QStringLiteral("/other.xml")));
    // After both calls, no kcentry_* staging folder may remain in the temp folder.
    EXPECT_TRUE(QDir(GetTempFolder(QString())).entryList({QStringLiteral("kcentry_*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST_F(ContainerTest, ALinkOfAnEntrysNameIsReplacedNotFollowed)
{
    const QString outside = root.path() + QStringLiteral("/outside.txt");
    WriteFileBytes(outside, "keep me");
    // The entry's target name is a link to a file outside the folder; extraction must write a new
    // file in its place.
    ASSERT_TRUE(QFile::link(outside, Out() + QStringLiteral("/a.txt")));
    Write(ContainerBuilder().Add(QStringLiteral("a.txt"), "new"));

    ExtractContainer(Container(), Out());

    EXPECT_FALSE(QFileInfo(Out() + QStringLiteral("/a.txt")).isSymLink());
    EXPECT_EQ(ReadFileBytes(Out() + QStringLiteral("/a.txt")), QByteArray("new"));
    EXPECT_EQ(ReadFileBytes(outside), QByteArray("keep me"));
}

} // namespace

// A container written by another zlib (Python's) with several entries, an
// empty one and Cyrillic names extracts byte for byte; cut short it is an error.
TEST_F(ContainerTest, AContainerOfAnIndependentWriterExtractsByteForByte)
{
    // Three entries: one with an XML catalogue, one empty with a Cyrillic name, and 50000 random
    // bytes under another Cyrillic name.
    const QList<QPair<QString, QByteArray>> entries = {
        {QStringLiteral("ANZOKUPDATES.XML"), QByteArray("<nzok_updates><file>DRUGS.NDU</file></nzok_updates>")},
        {QStringLiteral("празен.txt"), QByteArray()},
        {QStringLiteral("Лекарства-01.txt"), RandomBytes(50000, 7)},
    };
    // The script path is built from the compile-time KC_SOURCE_DIR string. Each entry is then
    // passed as name=hex content, so binary data crosses the command line as ASCII.
    QStringList args = {QStringLiteral(KC_SOURCE_DIR "/tests/data/container/write_container.py"), Container()};
    for (const auto &[name, content] : entries)
        args << name + QLatin1Char('=') + QString::fromLatin1(content.toHex());
    const QString python3 = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // The test is skipped, not failed, on machines without python3.
    if (python3.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    QProcess python;
    python.start(python3, args);
    ASSERT_TRUE(python.waitForStarted(10000)) << python.errorString().toStdString();
    ASSERT_TRUE(python.waitForFinished(60000));
    // The script's error output is printed on failure to show why it did not write the container.
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();

    ExtractContainer(Container(), Out());
    ASSERT_EQ(OutFiles().size(), entries.size());
    for (const auto &[name, content] : entries)
        EXPECT_EQ(ReadFileBytes(Out() + QLatin1Char('/') + name), content) << name.toStdString();

    // The same container cut inside its last stream: an error, the earlier entries stay.
    const QByteArray whole = ReadFileBytes(Container());
    // The last stream holds 50000 incompressible bytes, far more than 1000. Dropping the last 1000
    // bytes therefore cuts inside that stream.
    WriteFileBytes(Container(), whole.left(whole.size() - 1000));
    // Emptying out first ensures that the files checked below come from the second extraction.
    QDir(Out()).removeRecursively();
    QDir().mkpath(Out());
    EXPECT_THROW(ExtractContainer(Container(), Out()), EKCentralError);
    EXPECT_EQ(ReadFileBytes(Out() + QStringLiteral("/ANZOKUPDATES.XML")), entries[0].second);
    // The cut entry must leave no file, not even a partial one.
    EXPECT_FALSE(QFileInfo::exists(Out() + QStringLiteral("/Лекарства-01.txt")));
}
