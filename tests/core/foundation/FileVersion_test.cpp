/*
 * Builds little-endian byte images of the start of a Windows version resource and checks that
 * TFileVersion::ReadVersion finds the file version wherever the image lies in a file. It also
 * checks that the reader passes over a key with no signature after it, rejects a truncated version
 * block, and clears its fields when nothing is found. Put16 and Put32 write the fields, and
 * VersionResource puts together the header, the key and the fixed block. Each test writes the
 * bytes to a temporary file before reading them back.
 */
#include "foundation/FileVersion.h"
#include "foundation/ProgramVersion.h"
#include "QtPrinters.h"
#include "TestFiles.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Low byte first, so 0x0234 becomes the bytes 0x34, 0x02.
void Put16(QByteArray &b, quint16 v)
{
    b.append(char(v & 0xFF)).append(char(v >> 8));
}

void Put32(QByteArray &b, quint32 v)
{
    // Low half first, which keeps the whole 32-bit value little-endian.
    Put16(b, quint16(v & 0xFFFF));
    Put16(b, quint16(v >> 16));
}

// The start of a Windows version resource with file version a.b.c.d.
QByteArray VersionResource(quint16 a, quint16 b, quint16 c, quint16 d)
{
    QByteArray r;
    Put16(r, 0x2F0); // total length of the resource, not checked
    // 52 is the byte size of the thirteen 32-bit values written after the padding.
    Put16(r, 52);
    Put16(r, 0);
    for (const char *k = "VS_VERSION_INFO"; *k; ++k)
        Put16(r, quint16(*k));
    Put16(r, 0); // terminator
    Put16(r, 0); // padding
    // The key ends at byte 40 (6 header bytes, 30 for the 15 characters, 2 for the terminator and
    // 2 for the padding), so this value starts at offset 40, and the decoy in the first test is
    // cut just before it.
    Put32(r, 0xFEEF04BD);
    Put32(r, 0x00010000);
    // Major goes in the high half and minor in the low half, so 2.1 gives 0x00020001.
    Put32(r, quint32(a) << 16 | b);
    Put32(r, quint32(c) << 16 | d);
    for (int i = 0; i < 9; ++i)
        Put32(r, 0);
    return r;
}

TEST(FileVersionTest, ReadsAVersionResourceWhereverItLies)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/Decrypt.exe");
    // Around the reader's chunk boundary and at odd offsets.
    for (qsizetype offset : {0, 1, 1000, 262100, 262130, 262144, 262145}) {
        QByteArray bytes = QByteArray(offset, 'M');
        // a decoy: the key without the signature after it
        bytes += VersionResource(9, 9, 9, 9).left(40) + QByteArray(60, '\0');
        bytes += VersionResource(2, 1, 7, 1234) + QByteArray(100, 'Z');
        WriteFileBytes(file, bytes);
        TFileVersion v;
        ASSERT_TRUE(v.ReadVersion(file)) << offset;
        EXPECT_EQ(v.Major, 2);
        EXPECT_EQ(v.Minor, 1);
        EXPECT_EQ(v.Release, 7);
        EXPECT_EQ(v.Build, 1234);
        EXPECT_EQ(v.Version, QStringLiteral("2.1.7"));
    }
}

TEST(FileVersionTest, AFileWithoutVersionGivesFalseAndClearsEverything)
{
    QTemporaryDir dir;
    const QString with = dir.path() + QStringLiteral("/with.exe");
    const QString without = dir.path() + QStringLiteral("/without.exe");
    WriteFileBytes(with, VersionResource(3, 4, 5, 6));
    // The 60 bytes keep the key, the signature and both version values, but only 20 of the 52
    // bytes of the fixed block, so the reader must reject a truncated block.
    WriteFileBytes(without, QByteArray(5000, 'x') + VersionResource(3, 4, 5, 6).left(60));
    TFileVersion v;
    ASSERT_TRUE(v.ReadVersion(with));
    EXPECT_FALSE(v.ReadVersion(without));
    EXPECT_EQ(v.Major + v.Minor + v.Release + v.Build, 0);
    EXPECT_EQ(v.Version, QString());
    EXPECT_FALSE(v.ReadVersion(dir.path() + QStringLiteral("/missing.exe")));
}

TEST(FileVersionTest, ReadsThisProgramsOwnVersion)
{
    TFileVersion v;
    ASSERT_TRUE(v.ReadVersion(QCoreApplication::applicationFilePath()));
    EXPECT_EQ(v.Major, kProgramVersionMajor);
    EXPECT_EQ(v.Minor, kProgramVersionMinor);
    EXPECT_EQ(v.Release, kProgramVersionRelease);
    EXPECT_EQ(v.Build, kProgramVersionBuild);
    EXPECT_EQ(v.Version, QStringLiteral("%1.%2.%3").arg(kProgramVersionMajor).arg(kProgramVersionMinor)
                             .arg(kProgramVersionRelease));
}

} // namespace
