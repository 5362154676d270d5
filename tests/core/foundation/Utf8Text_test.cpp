/*
 * Checks IsUtf8Text and TUtf8Sniffer, which tell UTF-8 bytes from Windows-1251 bytes. Also checks
 * RefuseUtf8File, which throws with the Utf8FileError text for a file judged UTF-8. The cases show
 * that a byte order mark at the start decides alone. Otherwise a valid multibyte sequence is
 * needed, while an overlong form, an encoded surrogate, a code above U+10FFFF or a cut last
 * character rules UTF-8 out.
 */
#include "TestFiles.h"
#include "foundation/Cp1251.h"
#include "foundation/Errors.h"
#include "foundation/Utf8Text.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Utf8Case
{
    const char *name;
    QByteArray bytes;
    bool utf8;
};

// Each row gives a name, the bytes and the expected verdict.
const Utf8Case kCases[] = {
    {"Utf8Cyrillic", QStringLiteral("Трифарма|1\r\n").toUtf8(), true},
    {"Utf8OtherLetters", QStringLiteral("naïve €").toUtf8(), true},
    {"FourByteCharacter", QStringLiteral("a😀").toUtf8(), true},
    {"ByteOrderMarkBeforeAscii", QByteArray("\xEF\xBB\xBF" "A|1\r\n"), true},
    {"ByteOrderMarkBeforeInvalidBytes", QByteArray("\xEF\xBB\xBF\xC0\xC1"), true},
    {"Windows1251Cyrillic", Cp1251::encode(QStringLiteral("Трифарма|1\r\n")), false},
    {"Windows1251UpperCase", Cp1251::encode(QStringLiteral("СОФАРМА АД")), false},
    {"Windows1251Punctuation", Cp1251::encode(QStringLiteral("„Аспирин“ – 500 мг №20")), false},
    {"PlainAscii", QByteArray("A|1\r\nEOF\r\n"), false},
    {"Empty", QByteArray(), false},
    {"CutCharacterAtTheEnd", QStringLiteral("Ж").toUtf8().left(1), false},
    {"OverlongSlash", QByteArray("\xC0\xAF"), false},
    {"EncodedSurrogate", QByteArray("\xED\xA0\x80"), false},
    {"BeyondU10FFFF", QByteArray("\xF4\x90\x80\x80"), false},
    {"MarkNotAtTheStart", QByteArray("A\xEF\xBB\xBF\xC0"), false},
};

class Utf8TextTest : public ::testing::TestWithParam<Utf8Case>
{};

} // namespace

// Whole, and fed one byte at a time (a character split between pieces).
TEST_P(Utf8TextTest, TellsUtf8FromWindows1251)
{
    EXPECT_EQ(IsUtf8Text(GetParam().bytes), GetParam().utf8);
    TUtf8Sniffer sniffer;
    // Feeding one byte at a time splits every multibyte character, so the sniffer must carry a
    // partial sequence across Feed calls.
    for (const char byte : GetParam().bytes)
        sniffer.Feed(&byte, 1);
    EXPECT_EQ(sniffer.IsUtf8(), GetParam().utf8);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.txt"));
    WriteFileBytes(file, GetParam().bytes);
    // Only files judged UTF-8 are refused, and the others pass without an exception.
    if (GetParam().utf8) {
        try {
            RefuseUtf8File(file);
            ADD_FAILURE() << "not refused";
        } catch (const EKCentralError &e) {
            EXPECT_EQ(e.message(), Utf8FileError(file));
        }
    } else {
        EXPECT_NO_THROW(RefuseUtf8File(file));
    }
}

// The case name becomes the test name.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8TextTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });
