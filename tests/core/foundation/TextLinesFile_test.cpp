/*
 * Checks SplitTextLines, which breaks text at CR LF, CR or LF with no empty line after a final
 * break. Also checks SaveTextLines and LoadTextLines, which store lines in Windows-1251 with CR LF
 * between them. Last, it checks TTextLineReader, which reads a file in pieces and must split
 * exactly as SplitTextLines does on the decoded whole.
 */
#include "QtPrinters.h"
#include "TestFiles.h"
#include "foundation/Errors.h"
#include "foundation/Cp1251.h"
#include "foundation/TextLineReader.h"
#include "foundation/TextLinesFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(TextLinesFile, LinesEndAtAnyLineBreak)
{
    const std::pair<const char *, QStringList> cases[] = {
        {"", {}},
        {"a", {QStringLiteral("a")}},
        {"a\r\n", {QStringLiteral("a")}},
        {"a\r\n\r\n", {QStringLiteral("a"), QString()}},
        {"a\nb\rc\r\nd", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}},
        {"\n", {QString()}},
    };
    // "a\r\n\r\n" gives "a" and one empty line: the first break ends "a", the second ends an empty
    // line, and nothing follows.
    for (const auto &[text, lines] : cases)
        EXPECT_EQ(SplitTextLines(QString::fromLatin1(text)), lines) << text;
}

TEST(TextLinesFile, FilesAreWindows1251WithCrLfBetweenTheLines)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("t.txt"));
    SaveTextLines(name, {QStringLiteral("Яд"), QString(), QStringLiteral("x")});
    // No CR LF follows the last line, and each Cyrillic letter takes one byte.
    EXPECT_EQ(ReadFileBytes(name), QByteArray("\xdf\xe4\r\n\r\nx"));
    EXPECT_EQ(LoadTextLines(name), (QStringList{QStringLiteral("Яд"), QString(), QStringLiteral("x")}));

    SaveTextLines(name, {});
    // An empty list leaves an empty file.
    EXPECT_EQ(ReadFileBytes(name), QByteArray());

    // Nothing is written when a character does not fit the code page.
    SaveTextLines(name, {QStringLiteral("old")});
    // The failed save leaves the earlier content in place.
    EXPECT_THROW(SaveTextLines(name, {QStringLiteral("€ ✓")}), EConvertError);
    EXPECT_EQ(ReadFileBytes(name), QByteArray("old"));

    EXPECT_THROW(LoadTextLines(dir.filePath(QStringLiteral("missing.txt"))), EKCentralError);
    EXPECT_THROW(SaveTextLines(dir.filePath(QStringLiteral("no/such/folder.txt")), {}), EKCentralError);
}

// The streaming reader splits exactly as SplitTextLines, also where a CR LF
// or a line falls across its 64 KiB reads.
TEST(TextLinesFile, TheLineReaderSplitsAsTheWholeFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lines.txt"));
    const qsizetype chunk = 64 * 1024;
    QList<QByteArray> texts = {"", "a", "a\r\n\r\n", "\r\r\n\n", "x\xe0\xff\r\ny"};
    // Offsets from -2 to 1 place the start of each tail from two bytes before to one byte after
    // the 65536-byte boundary. With offset -1, "\r\nb\r\n" puts the CR as the last byte of the
    // first read and the LF as the first byte of the second.
    for (qsizetype offset : {-2, -1, 0, 1}) {
        for (const char *tail : {"\r\nb\r\n", "\rb", "\n\n", "\r"}) {
            QByteArray text(chunk + offset, 'a');
            // An early LF makes the first line end well before the boundary.
            text[100] = '\n';
            texts << text + tail;
        }
    }
    for (const QByteArray &text : texts) {
        WriteFileBytes(file, text);
        TTextLineReader reader(file);
        QStringList lines;
        QString line;
        while (reader.ReadLine(line))
            lines << line;
        // The failure output gives the length, which identifies the offset.
        EXPECT_EQ(lines, SplitTextLines(Cp1251::decode(text))) << text.size();
    }
    EXPECT_THROW(TTextLineReader(dir.filePath(QStringLiteral("missing.txt"))), EKCentralError);
}
