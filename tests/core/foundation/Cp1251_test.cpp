#include "QtPrinters.h"
#include "foundation/Cp1251.h"
#include "foundation/Errors.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

// Every byte decodes as Qt's converter decodes it, and every defined byte
// encodes back to itself.
TEST(Cp1251, EveryByteRoundTripsAsQtsConverterReadsIt)
{
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
    QStringDecoder reference("windows-1251");
    const QString text = Cp1251::decode(all);
    EXPECT_EQ(text, reference.decode(all));
    QByteArray defined = all;
    defined.remove(0x98, 1); // the one byte the code page leaves undefined
    EXPECT_EQ(Cp1251::encode(Cp1251::decode(defined)), defined);
    EXPECT_TRUE(Cp1251::canEncode(Cp1251::decode(defined)));
}

// The undefined byte 0x98 is read as the C1 control character U+0098 and
// written back as 0x98: a text rule that must refuse it cannot leave that to
// the code page.
TEST(Cp1251, TheUndefinedByteRoundTripsAsAControlCharacter)
{
    EXPECT_EQ(Cp1251::decode(QByteArray("\x98")), QString(QChar(0x98)));
    EXPECT_EQ(Cp1251::encode(QString(QChar(0x98))), QByteArray("\x98"));
}

TEST(Cp1251, ACharacterOutsideTheCodePageIsAnError)
{
    const struct
    {
        QString text;
        const char *code;
    } cases[] = {
        {QStringLiteral("ok ★"), "2605"},
        {QStringLiteral("Ω"), "03A9"},
        {QString(QChar::ReplacementCharacter), "FFFD"},
        {QStringLiteral("a😀"), "D83D"}, // the first half of a surrogate pair
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(Cp1251::canEncode(c.text));
        try {
            Cp1251::encode(c.text);
            ADD_FAILURE() << c.code;
        } catch (const EConvertError &e) {
            EXPECT_TRUE(e.message().endsWith(QStringLiteral("(U+%1).").arg(QLatin1String(c.code)))) << c.code;
        }
    }
    EXPECT_EQ(Cp1251::encodeForLog(QStringLiteral("µ ★")), QByteArray("\xb5 <U+2605>"));
}
