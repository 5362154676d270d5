/*
 * Checks the component stream writer and reader in three ways: against byte layouts worked out by
 * hand, against each other, and against damaged input. Records are built directly or through the
 * registry (FindProtocolClass, ProtocolClasses, MakeSampleRecord), written with WriteComponent and
 * read back with ReadComponent. The expected streams are assembled from the Header, Str, Hex and
 * End helpers. Round trips compare whole records through DescribeComponent, or one value through
 * its Shown text. Error tests match a fragment of the EReadError or EWriteError message naming the
 * offending property, identifier or signature, and the exact EClassNotFound message for an unknown
 * class.
 */
#include "ProtocolStreamBytes.h"
#include "protocol/ComponentStreaming.h"
#include "protocol/FilerErrors.h"
#include "protocol/PharmServerCommands.h"
#include "protocol/PharmServerResults.h"
#include "protocol/ProtocolRegistry.h"
#include "protocol/RecordDump.h"
#include "protocol/RecordSample.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Casts a record created by the registry to its concrete class, for the change lambdas below. A
// reference dynamic_cast throws std::bad_cast rather than yielding null when the class does not
// match, so a case paired with the wrong class fails instead of writing memory.
template <class T>
T &As(TStreamableComponent &record)
{
    return dynamic_cast<T &>(record);
}

// Creates a record from its registered class name. An unknown name throws std::runtime_error
// carrying that name, so a misspelt case fails loudly instead of quietly testing nothing.
std::unique_ptr<TStreamableComponent> Create(const char *className)
{
    const TComponentClass *type = FindProtocolClass(className);
    if (!type)
        throw std::runtime_error(className);
    return type->create();
}

// The value of `name` as the listing shows it.
QString Shown(const TStreamableComponent &record, const char *name)
{
    const TComponentClass &type = record.ClassType();
    // Searches the published properties first, then the extra values, and formats the first match
    // with DescribeValue. An absent name yields the text <no Name>, which cannot equal any
    // expected shown value, so the comparison fails with the missing name visible.
    for (const TStreamedValue *info : type.AllPublished() + type.AllExtras())
        if (info->name == name)
            return DescribeValue(*info, info->get(record));
    return QStringLiteral("<no %1>").arg(QLatin1String(name));
}

} // namespace

// Byte layouts worked out by hand from the server's format.
TEST(ComponentStreamTest, WritesTheServersByteLayout)
{
    // Each integer is chosen to land on a different tag: 3 fits 8 bits, 200 is above 127 and needs
    // 16 bits, 70000 needs 32 bits, and 5000000000 needs 64 bits.
    TPharmServerSendFileCommand sendFile;
    sendFile.PacketSize = 3;
    sendFile.PacketFileName = QStringLiteral("Файл.zip");
    sendFile.StartPosition = 200;
    sendFile.FileSize = 70000;
    // CustomerInfoLength is streamed under the name PrivateProperties, as the expected bytes show.
    // 5000000000 is 0x12A05F200, written little-endian after tag 13 as 00 f2 05 2a 01 00 00 00.
    sendFile.CustomerInfoLength = 5000000000LL;
    sendFile.Data.write("abc");
    // 200 is 0x00c8, hence c8 00. 70000 is 0x00011170, hence 70 11 01 00. Файл.zip has 8
    // characters, so tag 06 is followed by the length 08 and one Windows-1251 byte per character.
    // CustomerInfo is empty yet still written, with a zero 32-bit length.
    EXPECT_EQ(WriteComponent(sendFile).toHex(' '),
              (Header("TPharmServerSendFileCommand")                                  //
               + Str("PacketSize") + Hex("02 03")                                     // 8-bit integer
               + Str("PacketFileName") + Hex("06 08 d4 e0 e9 eb 2e 7a 69 70")         // Windows-1251 short text
               + Str("StartPosition") + Hex("03 c8 00")                               // 16-bit integer
               + Str("FileSize") + Hex("04 70 11 01 00")                              // 32-bit integer
               + Str("CustomerInfo") + Hex("0a 00 00 00 00")                          // empty binary
               + Str("PrivateProperties") + Hex("13 00 f2 05 2a 01 00 00 00")         // 64-bit integer
               + Str("Data") + Hex("0a 03 00 00 00 61 62 63") + End())
                  .toHex(' '));

    TPharmServerConfirmActionCommand confirm;
    // The object name is not empty, so the expected header is spelled out: the signature, the
    // class name, then Cmd1.
    confirm.setObjectName(QStringLiteral("Cmd1"));
    confirm.Tag = 5;
    // false differs from the declared default true, so CheckResult is written: tag 08 alone, with
    // no payload.
    confirm.CheckResult = false;
    confirm.CentralSyncAction = csaLock;
    // 300 characters exceed the one-byte length of a short text, so the writer uses tag 0c with a
    // 32-bit length; 0x012c is 300. Each я becomes the single byte FF.
    confirm.ResponseText = QString(300, QChar(u'я'));
    confirm.CustomerInfo.write("\x01\x02");
    confirm.CustomerInfoLength = 2;
    EXPECT_EQ(WriteComponent(confirm).toHex(' '),
              ("TPF0" + Str("TPharmServerConfirmActionCommand") + Str("Cmd1")               //
               + Str("Tag") + Hex("02 05")                                                  //
               + Str("CheckResult") + Hex("08")                                             // false
               + Str("CentralSyncAction") + Hex("07") + Str("csaLock")                      // identifier
               + Str("ResponseText") + Hex("0c 2c 01 00 00") + QByteArray(300, char(0xFF)) // long text
               + Str("CustomerInfo") + Hex("0a 02 00 00 00 01 02")                          //
               + Str("PrivateProperties") + Hex("02 02") + End())
                  .toHex(' '));

    // The values sit just outside the integer ranges, so each shows where the writer switches
    // tags.
    TPharmServerReplicationCommand replication;
    replication.ArchiveGenDate = 1.5;
    // -129 is one below the 8-bit range and takes 16 bits (7f ff). 2147483648 is one past the
    // 32-bit maximum and takes the 64-bit tag 13. -2147483648 is exactly the 32-bit minimum and
    // stays at tag 04.
    replication.PacketStartPosition = -129;
    replication.PacketEndPosition = 2147483648LL;
    replication.WholePacketSize = -2147483648LL;
    EXPECT_EQ(WriteComponent(replication).toHex(' '),
              (Header("TPharmServerReplicationCommand")                                     //
               + Str("ArchiveGenDate") + Hex("05 00 00 00 00 00 00 00 c0 ff 3f")            // extended
               + Str("PacketStartPosition") + Hex("03 7f ff")                               //
               + Str("PacketEndPosition") + Hex("13 00 00 00 80 00 00 00 00")               //
               + Str("WholePacketSize") + Hex("04 00 00 00 80")                             //
               + Str("CustomerInfo") + Hex("0a 00 00 00 00")                                //
               + Str("PrivateProperties") + Hex("02 00")                                    //
               + Str("Data") + Hex("0a 00 00 00 00") + End())
                  .toHex(' '));
}

TEST(ComponentStreamTest, IntegersTakeTheSmallestTag)
{
    // The pairs pin each tag switch: 127 and -128 are the last 8-bit values, 128 and -129 the
    // first 16-bit ones, 32767 and 32768 mark the step to 32 bits, and -2147483649 is the first
    // negative value that needs 64 bits.
    const std::pair<qint64, const char *> cases[] = {
        {1, "02 01"},
        {127, "02 7f"},
        {-128, "02 80"},
        {128, "03 80 00"},
        {-129, "03 7f ff"},
        {32767, "03 ff 7f"},
        {32768, "04 00 80 00 00"},
        {-32769, "04 ff 7f ff ff"},
        {2147483647, "04 ff ff ff 7f"},
        {-2147483649LL, "13 ff ff ff 7f ff ff ff ff"},
        {std::numeric_limits<qint64>::max(), "13 ff ff ff ff ff ff ff 7f"},
    };
    for (auto [value, hex] : cases) {
        TPharmServerPrepareReplicationResult record;
        record.ReceivedDataSize = value;
        const QByteArray expected = Str("ReceivedDataSize") + Hex(hex);
        // contains is enough here because the record holds other values around this one.
        EXPECT_TRUE(WriteComponent(record).contains(expected)) << value;
        // The value is also read back, proving that each width decodes to the same number.
        EXPECT_EQ(dynamic_cast<TPharmServerPrepareReplicationResult &>(*ReadComponent(WriteComponent(record)))
                      .ReceivedDataSize,
                  value);
    }
}

TEST(ComponentStreamTest, DefaultsEmptyTextsAndZerosAreNotStored)
{
    struct Case
    {
        const char *className;
        std::function<void(TStreamableComponent &)> change;
        const char *property;
        bool stored;
    };
    const auto none = [](TStreamableComponent &) {};
    // Each case says whether the property name appears in the stream of a newly created record,
    // optionally after one change. A name is left out when its value equals the declared default.
    // Moving a value off that default (StartPosition or NomKey to 0, CheckResult to false) makes
    // the name appear.
    const Case cases[] = {
        {"TPharmServerSendFileCommand", none, "StartPosition", false}, // declared -1
        {"TPharmServerSendFileCommand", [](auto &r) { As<TPharmServerSendFileCommand>(r).StartPosition = 0; },
         "StartPosition", true},
        {"TPharmServerSendFileCommand", none, "FileSize", false},
        {"TPharmServerSendFileCommand", none, "PacketFileName", false},
        {"TPharmServerSendFileCommand", none, "PacketSize", false},
        {"TPharmServerSendFileCommand", none, "Tag", false},
        // Enumerations without a declared default are always stored.
        {"TPharmServerNomActualizationCommand", none, "NomObjectType", true},
        {"TPharmServerNomActualizationCommand", none, "NomObjectActualizationType", true},
        {"TPharmServerNomActualizationCommand", none, "Remark", false},
        {"TPharmServerConfirmActionCommand", none, "ActionRequestID", false},
        {"TPharmServerConfirmActionCommand", none, "NomCheckReason", false},
        {"TPharmServerConfirmActionCommand", none, "CheckResult", false}, // declared true
        {"TPharmServerConfirmActionCommand", [](auto &r) { As<TPharmServerConfirmActionCommand>(r).CheckResult = false; },
         "CheckResult", true},
        {"TPharmServerConfirmActionCommand", none, "CentralSyncAction", false},
        {"TPharmServerConfirmActionCommand", none, "ResponseText", false},
        {"TPharmServerReplicationCommand", none, "ArchiveGenDate", false},
        {"TPharmServerCommandResult", none, "NextDataResponseCheckInterval", false},
        {"TPharmServerCommandResult", none, "ErrorMessage", false},
        {"TPharmServerLoginCommunicationPacketResult", none, "TransferSuccessful", true}, // no declared default
        {"TPharmServerNomActualizationResult", none, "RequestProceeded", false},
        {"TPharmServerNomActualizationResult", none, "ActionRequestID", false},
        {"TPharmServerNomActualizationResult", none, "NomObjectType", false},
        {"TPharmServerNomActualizationResult", none, "NomKey", false}, // declared -1
        {"TPharmServerNomActualizationResult", [](auto &r) { As<TPharmServerNomActualizationResult>(r).NomKey = 0; },
         "NomKey", true},
        {"TPharmServerSendFileResult", none, "IsTransfered", false},
        {"TPharmServerSendFileResult", none, "StartPosition", false},
        // Extra values are always written.
        {"TPharmServerLoginPacketResult", none, "CustomerInfo", true},
        {"TPharmServerLoginPacketResult", none, "PrivateProperties", true},
        {"TPharmServerLoginPacketResult", none, "Data", true},
    };
    for (const Case &c : cases) {
        auto record = Create(c.className);
        // none leaves the record exactly as created.
        c.change(*record);
        // Only the bytes of the property name are sought, so the check holds whatever tag the
        // value would take.
        EXPECT_EQ(WriteComponent(*record).contains(Str(c.property)), c.stored) << c.className << "." << c.property;
    }
}

TEST(ComponentStreamTest, EveryClassKeepsEveryValueThroughWriteAndRead)
{
    // Both a new record and a fully populated sample of every registered class must survive a
    // write and a read unchanged.
    for (const TComponentClass *type : ProtocolClasses()) {
        const auto fresh = type->create();
        const auto sample = MakeSampleRecord(*type);
        // The sample differs from a new record in every value, or the round trip proves little.
        for (const TStreamedValue *info : type->AllPublished() + type->AllExtras())
            EXPECT_NE(info->get(*sample), info->get(*fresh)) << type->name.constData() << "." << info->name.constData();

        // The three comparisons that follow check different things. The class read back must be
        // the same registry entry. Every value's description must match. Writing the read record
        // again must reproduce the original bytes exactly.
        for (const TStreamableComponent *record : {fresh.get(), sample.get()}) {
            const QByteArray bytes = WriteComponent(*record);
            const auto back = ReadComponent(bytes);
            ASSERT_EQ(&back->ClassType(), type);
            EXPECT_EQ(DescribeComponent(*back), DescribeComponent(*record));
            EXPECT_EQ(WriteComponent(*back), bytes) << type->name.constData();
            // After reading, the customer-info and packet buffers must be back at position 0, so
            // code that reads them next sees their whole content.
            if (auto *customer = dynamic_cast<const TCustomerInfoHolder *>(back.get())) {
                EXPECT_EQ(customer->CustomerInfo.pos(), 0);
            }
            if (auto *packet = dynamic_cast<const TPacketDataHolder *>(back.get())) {
                EXPECT_EQ(packet->Data.pos(), 0);
            }
        }
    }
}

TEST(ComponentStreamTest, ReadingABufferReplacesItsContentsFromTheStart)
{
    TPharmServerLoginPacketCommand record;
    record.Data.write("0123456789");
    record.PacketSize = 10;
    // Ten bytes are written with PacketSize 10. After the read, the buffer must start at position
    // 0 holding those bytes, and the record must report its data complete.
    const QByteArray bytes = WriteComponent(record);
    const auto back = ReadComponent(bytes);
    auto &packet = dynamic_cast<TPharmServerLoginPacketCommand &>(*back);
    EXPECT_EQ(packet.Data.pos(), 0);
    EXPECT_EQ(packet.Data.read(4), QByteArray("0123"));
    EXPECT_TRUE(packet.IsDataComplete());
}

TEST(ComponentStreamTest, BrokenStreamsAreClearErrors)
{
    // Every stream cut short is an error, wherever it is cut.
    const QByteArray whole = WriteComponent(*MakeSampleRecord(TPharmServerNomActualizationResult::StaticClass()));
    // size runs from 0, the empty stream, up to one byte short of the full stream. Each such
    // prefix must throw EReadError, never read a partial record.
    for (qsizetype size = 0; size < whole.size(); ++size)
        EXPECT_THROW(ReadComponent(whole.left(size)), EReadError) << size;

    struct Case
    {
        const char *what;
        QByteArray stream;
        const char *inMessage;
    };
    const QByteArray sendFile = Header("TPharmServerSendFileCommand");
    // Each case breaks one thing in an otherwise valid stream, and inMessage is the text the error
    // must contain. In the binary cases, e8 03 00 00 announces 1000 bytes where only 3 follow, and
    // ff ff ff ff is a length below zero.
    const Case cases[] = {
        {"signature", "TPF1" + Str("TPharmServerCommand") + Str({}) + End(), "TPF0"},
        {"unknown property", sendFile + Str("Bogus") + Hex("02 01") + End(), "Bogus"},
        {"text for an integer", sendFile + Str("StartPosition") + Hex("06 01 31") + End(), "StartPosition"},
        {"64 bits for 32", sendFile + Str("FileSize") + Hex("13 01 00 00 00 00 00 00 00") + End(), "FileSize"},
        {"unknown identifier",
         Header("TPharmServerNomActualizationCommand") + Str("NomObjectType") + Hex("07") + Str("notBogus") + End(),
         "notBogus"},
        {"ordinal for an identifier",
         Header("TPharmServerNomActualizationCommand") + Str("NomObjectType") + Hex("02 01") + End(), "NomObjectType"},
        {"integer for a Boolean",
         Header("TPharmServerConfirmActionCommand") + Str("CheckResult") + Hex("02 01") + End(), "CheckResult"},
        {"binary longer than the stream", sendFile + Str("Data") + Hex("0a e8 03 00 00 61 62 63") + End(), "Data"},
        {"negative binary length", sendFile + Str("Data") + Hex("0a ff ff ff ff") + End(), "Data"},
        {"text for the declared length", sendFile + Str("PrivateProperties") + Hex("06 01 31") + End(),
         "PrivateProperties"},
        {"unknown tag", sendFile + Str("PacketFileName") + Hex("ee 00") + End(), "PacketFileName"},
        {"child components", sendFile + Hex("00") + Str("TPharmServerCommand") + Str({}) + End() + Hex("00"),
         "TPharmServerSendFileCommand"},
        // A text Windows-1251 cannot hold would give a record that is never written again.
        {"UTF-16 text beyond Windows-1251", sendFile + Str("PacketFileName") + Hex("12 01 00 00 00 45 72") + End(),
         "PacketFileName"},
        {"UTF-8 text beyond Windows-1251", sendFile + Str("PacketFileName") + Hex("14 03 00 00 00 e2 98 85") + End(),
         "PacketFileName"},
    };
    // A stream that reads without error is a failure of its own. Any exception other than
    // EReadError escapes the loop and fails the test.
    for (const Case &c : cases) {
        try {
            ReadComponent(c.stream);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EReadError &error) {
            EXPECT_TRUE(error.message().contains(QLatin1String(c.inMessage))) << c.what << ": " << error.what();
        }
    }

    // An unregistered class is reported by EClassNotFound, and its whole message is compared
    // exactly.
    try {
        ReadComponent(Header("TPharmServerBogusCommand") + End());
        ADD_FAILURE() << "unknown class read";
    } catch (const EClassNotFound &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Класът TPharmServerBogusCommand не е регистриран."));
    }
}

TEST(ComponentStreamTest, CorruptedBytesAreReadOrRefusedNeverCrash)
{
    // Only EReadError may leave the reader; a changed value byte reads, a changed structure does not.
    const QByteArray whole = WriteComponent(*MakeSampleRecord(TPharmServerReplicationCommand::StaticClass()));
    int read = 0;
    int refused = 0;
    for (qsizetype at = 0; at < whole.size(); ++at) {
        // Each byte is replaced in turn by 00, 7f, ff and its own value plus one; the last
        // guarantees at least one replacement that differs from the original. Every variant must
        // either read or throw EReadError; any other exception ends the test.
        for (const char replacement : {'\x00', '\x7f', '\xff', char(whole.at(at) + 1)}) {
            QByteArray corrupted = whole;
            corrupted[at] = replacement;
            try {
                ReadComponent(corrupted);
                ++read;
            } catch (const EReadError &) {
                ++refused;
            }
        }
    }
    // Both outcomes must occur, or the loop exercised only the reader's checks or only its
    // tolerance of changed values.
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
}

// Forms that the server or the Free Pascal library write and read.
TEST(ComponentStreamTest, ReadsTheOtherFormsOfEachValue)
{
    struct Case
    {
        const char *what;
        QByteArray stream;
        const char *property;
        QString shown;
    };
    const QByteArray sendFile = Header("TPharmServerSendFileCommand");
    const QByteArray replication = Header("TPharmServerReplicationCommand");
    // Each case is a form the writer never produces but the reader must accept, checked through
    // the value's Shown text. The UTF-16 length 02 counts characters (four bytes: Я then a), while
    // the UTF-8 length 02 counts the two bytes of Я. Tag 0c carries a short text under a long
    // length, and a written-out zero is accepted although the writer leaves zeros out.
    const Case cases[] = {
        {"names without case", Header("tpharmserversendfilecommand") + Str("packetfilename") + Hex("06 01 41") + End(),
         "PacketFileName", QStringLiteral("'A'")},
        {"inherited flag", "TPF0" + Hex("f1") + Str("TPharmServerSendFileCommand") + Str({}) + Str("FileSize")
                               + Hex("02 07") + End(),
         "FileSize", QStringLiteral("7")},
        {"child position", "TPF0" + Hex("f2 02 03") + Str("TPharmServerSendFileCommand") + Str({}) + Str("FileSize")
                               + Hex("02 07") + End(),
         "FileSize", QStringLiteral("7")},
        {"long tag for a short text", sendFile + Str("PacketFileName") + Hex("0c 02 00 00 00 c0 e1") + End(),
         "PacketFileName", QStringLiteral("'Аб'")},
        {"UTF-16 text", sendFile + Str("PacketFileName") + Hex("12 02 00 00 00 2f 04 61 00") + End(), "PacketFileName",
         QStringLiteral("'Яa'")},
        {"UTF-8 text", sendFile + Str("PacketFileName") + Hex("14 02 00 00 00 d0 af") + End(), "PacketFileName",
         QStringLiteral("'Я'")},
        {"Free Pascal UTF-16 text", sendFile + Str("PacketFileName") + Hex("15 01 00 00 00 2f 04") + End(),
         "PacketFileName", QStringLiteral("'Я'")},
        {"integer date-time", replication + Str("ArchiveGenDate") + Hex("02 02") + End(), "ArchiveGenDate",
         QStringLiteral("2 (1900-01-01 00:00:00.000)")},
        {"Boolean identifier", Header("TPharmServerConfirmActionCommand") + Str("CheckResult") + Hex("07") + Str("FALSE")
                                   + End(),
         "CheckResult", QStringLiteral("False")},
        {"identifier without case", Header("TPharmServerNomActualizationCommand") + Str("NomObjectType") + Hex("07")
                                        + Str("NOTPRODUCER") + End(),
         "NomObjectType", QStringLiteral("notProducer")},
        {"64-bit tag for a small length", sendFile + Str("PrivateProperties") + Hex("13 05 00 00 00 00 00 00 00") + End(),
         "PrivateProperties", QStringLiteral("5")},
        {"zero written out", sendFile + Str("PacketSize") + Hex("02 00") + Str("Tag") + Hex("02 00") + End(),
         "PacketSize", QStringLiteral("0")},
    };
    // An EKCentralError from any case becomes a failure naming that case, so the remaining cases
    // still run.
    for (const Case &c : cases) {
        try {
            EXPECT_EQ(Shown(*ReadComponent(c.stream), c.property), c.shown) << c.what;
        } catch (const EKCentralError &error) {
            ADD_FAILURE() << c.what << ": " << error.what();
        }
    }
}

TEST(ComponentStreamTest, ValuesTheStreamCannotHoldAreWriteErrors)
{
    TPharmServerConfirmActionCommand record;
    // ✓ has no Windows-1251 byte, so the writer must refuse ResponseText, naming it, rather than
    // drop or replace the character.
    record.ResponseText = QStringLiteral("готово ✓");
    try {
        WriteComponent(record);
        ADD_FAILURE() << "written";
    } catch (const EWriteError &error) {
        EXPECT_TRUE(error.message().contains(QLatin1String("ResponseText"))) << error.what();
    }

    TPharmServerNomActualizationResult result;
    // 17 is cast into the enumeration without a matching identifier. Enumerations are written by
    // identifier name, as csaLock is above, so this value cannot be written.
    result.NomObjectType = TNomObjectType(17);
    EXPECT_THROW(WriteComponent(result), EWriteError);
}
