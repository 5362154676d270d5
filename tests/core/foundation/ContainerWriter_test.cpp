/*
 * Checks the container writer in three ways: files written by WriteContainer come back byte for
 * byte through ExtractContainer, TContainerWriter::Bytes matches the layout ContainerBuilder
 * produces by hand, and names the reader would refuse are refused by Add. Each test gets a fresh
 * temporary root with "in" and "out" subfolders. Inputs go under in, the container file sits
 * beside both folders, and extraction targets out.
 */
#include "foundation/Container.h"
#include "foundation/ContainerWriter.h"
#include "foundation/Errors.h"
#include "ContainerBuilder.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

class ContainerWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Asserting here stops the test before any path helper is used on a temporary folder that
        // could not be created.
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("in")));
        ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("out")));
    }
    QString In(const QString &name) const { return root.path() + QStringLiteral("/in/") + name; }
    QString Out(const QString &name = {}) const { return root.path() + QStringLiteral("/out/") + name; }
    QString Container() const { return root.path() + QStringLiteral("/ANZOKUPDATES.ZIP"); }

    QTemporaryDir root;
};

TEST_F(ContainerWriterTest, FilesWrittenAreExtractedByteForByte)
{
    QByteArray binary;
    // The 70000 bytes exceed a 64 KiB chunk. Because 7 shares no factor with 256, i * 7 % 256
    // cycles through every byte value instead of repeating one.
    for (int i = 0; i < 70000; ++i)
        binary += char(i * 7 % 256);
    const QList<QPair<QString, QByteArray>> files = {
        {QStringLiteral("ANZOKUPDATES.XML"), QByteArray("<update_file>\r\n</update_file>\r\n")},
        {QStringLiteral("празен.txt"), QByteArray()},
        {QStringLiteral("data.bin"), binary},
    };
    QStringList paths;
    for (const auto &[name, content] : files) {
        WriteFileBytes(In(name), content);
        paths << In(name);
    }
    WriteContainer(Container(), paths);

    ExtractContainer(Container(), Out());
    // The names come back sorted, not in the order they were written. The empty file must still be
    // created.
    EXPECT_EQ(QDir(Out()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("ANZOKUPDATES.XML"), QStringLiteral("data.bin"), QStringLiteral("празен.txt")}));
    for (const auto &[name, content] : files)
        EXPECT_EQ(ReadFileBytes(Out(name)), content) << name.toStdString();
}

TEST_F(ContainerWriterTest, BytesAreTheContainerLayout)
{
    TContainerWriter writer;
    writer.Add(QStringLiteral("Б.txt"), "abc");
    EXPECT_EQ(writer.Bytes(), ContainerBuilder().Add(QStringLiteral("Б.txt"), "abc").Bytes());
    // A writer with no entries produces only a zero entry count, written as a 32-bit integer.
    EXPECT_EQ(TContainerWriter().Bytes(), ContainerBuilder::Int32(0));
}

TEST_F(ContainerWriterTest, RefusesNamesTheReaderRefusesAndMissingFiles)
{
    for (const QString &name : {QString(), QStringLiteral("."), QStringLiteral("../x"), QStringLiteral("a/b"),
                               QStringLiteral("a\\b"), QStringLiteral("c:x"), QStringLiteral("日本.txt"),
                               // found by fuzzing: longer than the reader's name, and too long for
                               // the file system once in UTF-8
                               QString(320, QLatin1Char('a')), QString(200, QChar(0x0416))}) {
        TContainerWriter writer;
        EXPECT_THROW(writer.Add(name, "x"), EKCentralError) << name.toStdString();
        // A refused Add must leave the entry count where it was.
        EXPECT_EQ(writer.Count(), 0);
    }
    // These are the upper bounds that are still accepted: 255 Latin letters, and 127 two-byte
    // characters, which take 254 bytes in UTF-8. The 320 letters and the 200 two-byte characters
    // (400 bytes) tried above are refused.
    TContainerWriter longest;
    longest.Add(QString(255, QLatin1Char('a')), "x");
    longest.Add(QString(127, QChar(0x0416)), "x");
    EXPECT_EQ(longest.Count(), 2);
    WriteFileBytes(Container(), "old");
    // A missing input file must make the write fail before the existing container is touched, so
    // its old bytes survive.
    EXPECT_THROW(WriteContainer(Container(), {In(QStringLiteral("missing.txt"))}), EKCentralError);
    EXPECT_EQ(ReadFileBytes(Container()), QByteArray("old"));
}

} // namespace
