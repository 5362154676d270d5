#include "foundation/Win1251Text.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct UpperCase
{
    const char *text;
    const char *upper;
};

const UpperCase kUpperCases[] = {
    {"abc xyz 123", "ABC XYZ 123"},
    {"аспирин таблетки", "АСПИРИН ТАБЛЕТКИ"},
    {"ёжик", "ЁЖИК"},                 // ё and Ё both exist in the code page
    {"ґ ѓ ќ ў ї є ђ љ њ ћ џ ј ѕ і", "Ґ Ѓ Ќ Ў Ї Є Ђ Љ Њ Ћ Џ Ј Ѕ І"},
    {"5 µg", "5 µG"},                 // the Greek capital Mu is not in the code page
    {"ä ß ÿ", "ä ß ÿ"},               // characters outside the code page stay
    {"№ € ™ «»", "№ € ™ «»"},
};

TEST(Win1251TextTest, UpperCasesOnlyWithinTheCodePage)
{
    for (const UpperCase &c : kUpperCases)
        EXPECT_EQ(UpperCaseWin1251(QString::fromUtf8(c.text)), QString::fromUtf8(c.upper)) << c.text;
}

TEST(Win1251TextTest, UpperCaseLinesChangesEveryLine)
{
    QStringList lines{QStringLiteral("мг"), QString(), QStringLiteral("ml µ")};
    UpperCaseLines(lines);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("МГ"), QString(), QStringLiteral("ML µ")}));
}

TEST(Win1251TextTest, HasCyrillicMeansTheCodes192To255)
{
    EXPECT_TRUE(HasCyrillic(QStringLiteral("Aspirin Б")));  // last character
    EXPECT_TRUE(HasCyrillic(QStringLiteral("А")));         // code 192
    EXPECT_TRUE(HasCyrillic(QStringLiteral("я")));         // code 255
    for (const char *text : {"", "Aspirin", "Ё", "ё", "ѓ Ђ №", "µ"})
        EXPECT_FALSE(HasCyrillic(QString::fromUtf8(text))) << text;
}

} // namespace
