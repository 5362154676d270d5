/*
 * Checks the binary value stream: TBinaryValueWriter appends typed values, and TBinaryValueReader,
 * used through IValueReader, must return them in the same order and of the same kinds. The
 * fixed-byte test pins the encoding. The truncation, wrong-kind and bad-payload tests require each
 * bad input to raise EValueStreamError instead of reading past the end.
 */
#include "QtPrinters.h"
#include "business/BinaryValueStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// Writes one value of each kind at an edge: the lowest qint32, a large negative currency,
// non-ASCII text, a null string, and both Boolean values.
QByteArray SampleStream()
{
    TBinaryValueWriter writer;
    writer.WriteBoolean(true);
    writer.WriteDouble(-1234.5678);
    writer.WriteCurrency(TMoney::FromUnits(-123456789012345));
    writer.WriteInteger(std::numeric_limits<qint32>::min());
    writer.WriteString(QStringLiteral("Аналгин „500“ mg"));
    writer.WriteString(QString());
    writer.WriteBoolean(false);
    return writer.Bytes();
}

// Reads back exactly what SampleStream writes, in its order. On a cut stream, the EXPECTs before
// the cut pass and the read at the cut throws.
void ReadSample(IValueReader &reader)
{
    EXPECT_TRUE(reader.ReadBoolean());
    EXPECT_EQ(reader.ReadDouble(), -1234.5678);
    EXPECT_EQ(reader.ReadCurrency().Units(), -123456789012345);
    EXPECT_EQ(reader.ReadInteger(), std::numeric_limits<qint32>::min());
    EXPECT_EQ(reader.ReadString(), QStringLiteral("Аналгин „500“ mg"));
    EXPECT_EQ(reader.ReadString(), QString());
    EXPECT_FALSE(reader.ReadBoolean());
}

} // namespace

TEST(BinaryValueStream, ValuesComeBackInTheirOrder)
{
    TBinaryValueReader reader(SampleStream());
    ReadSample(reader);
    EXPECT_TRUE(reader.AtEnd());
}

// Texts that begin with U+FEFF (or are nothing else) come back whole: no byte order mark is dropped.
TEST(BinaryValueStream, ALeadingZeroWidthNoBreakSpaceStaysInTheText)
{
    // The cases are a leading U+FEFF, a text that is only U+FEFF, and two of them in a row.
    const QString texts[] = {QStringLiteral("\uFEFFАналгин"), QStringLiteral("\uFEFF"), QStringLiteral("\uFEFF\uFEFFx")};
    for (const QString &text : texts) {
        TBinaryValueWriter writer;
        writer.WriteString(text);
        TBinaryValueReader reader(writer.Bytes());
        EXPECT_EQ(reader.ReadString(), text);
        EXPECT_TRUE(reader.AtEnd());
    }
}

TEST(BinaryValueStream, TheByteFormIsFixed)
{
    TBinaryValueWriter writer;
    writer.WriteInteger(-2);
    writer.WriteString(QStringLiteral("Я"));
    writer.WriteBoolean(true);
    writer.WriteCurrency(TMoney::FromUnits(10000));
    // Shown as spaced hex, the output of these four writes must match byte for byte, so any change
    // in the encoding fails here.
    EXPECT_EQ(writer.Bytes().toHex(' '),
              QByteArray("49 fe ff ff ff 53 02 00 00 00 d0 af 42 01 43 10 27 00 00 00 00 00 00"));
}

// Every stream cut short, at any byte, is refused with an error, never read past its end.
TEST(BinaryValueStream, EveryTruncationIsRefused)
{
    const QByteArray bytes = SampleStream();
    // Tries lengths from 0 up to one short of the full stream; the full stream itself is the first
    // test's case.
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        TBinaryValueReader reader(bytes.left(length));
        EXPECT_THROW(ReadSample(reader), EValueStreamError) << "length " << length;
    }
}

TEST(BinaryValueStream, AValueOfAnotherKindIsRefused)
{
    TBinaryValueWriter writer;
    writer.WriteInteger(1);
    // The stream holds a single integer, so each of the four other reads must refuse it. The
    // message must name the integer kind that was found, in the reader's own wording.
    const std::function<void(IValueReader &)> wrongReads[] = {
        [](IValueReader &r) { r.ReadBoolean(); }, [](IValueReader &r) { r.ReadDouble(); },
        [](IValueReader &r) { r.ReadCurrency(); }, [](IValueReader &r) { r.ReadString(); }};
    for (const auto &read : wrongReads) {
        TBinaryValueReader reader(writer.Bytes());
        try {
            read(reader);
            // Reached only if the read returned instead of throwing.
            ADD_FAILURE();
        } catch (const EValueStreamError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("цяло число"))) << e.what();
        }
    }
}

TEST(BinaryValueStream, InvalidPayloadsAreRefused)
{
    const QByteArray cases[] = {
        QByteArray::fromHex("4202"),               // a Boolean that is neither 0 nor 1
        QByteArray::fromHex("53ffffffff41"),       // a text length beyond the stream
        QByteArray::fromHex("5302000000c328"),     // bytes that are no UTF-8
        QByteArray::fromHex("7a"),                 // an unknown kind
    };
    for (const QByteArray &bytes : cases) {
        TBinaryValueReader reader(bytes);
        // Only the Boolean case starts with 'B', so it is read with ReadBoolean. Every other case,
        // the unknown kind included, goes to ReadString.
        EXPECT_THROW(bytes.at(0) == 'B' ? (void)reader.ReadBoolean() : (void)reader.ReadString(), EValueStreamError)
            << bytes.toHex().constData();
    }
}
