/*
 * Checks the protocol class registry and the two completeness checks shared by the command and
 * result records. The first test walks ProtocolClasses() in registration order against kClasses.
 * For each class it checks that FindProtocolClass returns that same entry. It then creates a
 * record and compares its DescribeComponent listing with the expected one. The other tests fill a
 * command and a result through their common holder base. They check when IsCustomerInfoComplete
 * and IsDataComplete turn true.
 */
#include "protocol/PharmServerCommands.h"
#include "protocol/PharmServerResults.h"
#include "protocol/ProtocolRegistry.h"
#include "protocol/RecordDump.h"

#include <gtest/gtest.h>

namespace {

struct ClassCase
{
    // Compared both with the registry entry's name and with ClassName() of a record the entry
    // creates.
    const char *name;
    const char *listing; // the listing of a new record, one value a line
};

// In the order of registration; published properties of the bases first, then
// the class's own, then the extra values. Values are those after construction.
const ClassCase kClasses[] = {
    {"TPharmServerCommand", "Tag = 0"},
    {"TPharmServerCommandResult", "Tag = 0|ErrorMessage = ''|NextDataResponseCheckInterval = 0"},
    {"TPharmServerLoginCommand", "Tag = 0|CustomerInfo = 0 bytes|PrivateProperties = 0"},
    {"TPharmServerLoginResult",
     "Tag = 0|ErrorMessage = ''|NextDataResponseCheckInterval = 0|CustomerInfo = 0 bytes|PrivateProperties = 0"},
    {"TPharmServerLoginPacketCommand",
     "Tag = 0|PacketSize = 0|CustomerInfo = 0 bytes|PrivateProperties = 0|Data = 0 bytes"},
    {"TPharmServerLoginPacketResult", "Tag = 0|ErrorMessage = ''|NextDataResponseCheckInterval = 0|PacketSize = 0|"
                                      "CustomerInfo = 0 bytes|PrivateProperties = 0|Data = 0 bytes"},
    {"TPharmServerNomActualizationCommand",
     "Tag = 0|PacketSize = 0|NomObjectType = notArticle|NomObjectActualizationType = noatInsert|Remark = ''|"
     "CustomerInfo = 0 bytes|PrivateProperties = 0|Data = 0 bytes"},
    {"TPharmServerNomActualizationResult",
     "Tag = 0|ErrorMessage = ''|NextDataResponseCheckInterval = 0|PacketSize = 0|TransferSuccessful = False|"
     "RequestProceeded = False|RequestProcessError = ''|ActionRequestID = 0|NomObjectType = notArticle|NomKey = -1|"
     "CentralSyncAction = csaUnknown|NomCheckReason = ncrNone|CustomerInfo = 0 bytes|PrivateProperties = 0|"
     "Data = 0 bytes"},
    {"TPharmServerPrepareReplicationCommand", "Tag = 0|PacketSize = 0|ArchiveFileName = ''|CustomerInfo = 0 bytes|"
                                              "PrivateProperties = 0|Data = 0 bytes"},
    {"TPharmServerPrepareReplicationResult",
     "Tag = 0|ErrorMessage = ''|NextDataResponseCheckInterval = 0|PacketSize = 0|TransferSuccessful = False|"
     "ArchiveFileName = ''|ReceivedDataSize = 0|CustomerInfo = 0 bytes|PrivateProperties = 0|Data = 0 bytes"},
    {"TPharmServerLoginCommunicationPacketResult",
     "Tag = 0|ErrorMessage = ''|NextDataResponseCheckInterval = 0|PacketSize = 0|TransferSuccessful = False|"
     "CustomerInfo = 0 bytes|PrivateProperties = 0|Data = 0 bytes"},
    {"TPharmServerReplicationCommand",
     "Tag = 0|PacketSize = 0|ArchiveFileName = ''|ArchiveGenDate = 0 (1899-12-30 00:00:00.000)|"
     "PacketStartPosition = 0|PacketEndPosition = 0|WholePacketSize = 0|CustomerInfo = 0 bytes|"
     "PrivateProperties = 0|Data = 0 bytes"},
    {"TPharmServerReplicationResult",
     "Tag = 0|ErrorMessage = ''|NextDataResponseCheckInterval = 0|PacketSize = 0|TransferSuccessful = False|"
     "ArchiveFileName = ''|WholeFileCurrentStreamPosition = 0|StartPosition = 0|EndPosition = 0|"
     "CustomerInfo = 0 bytes|PrivateProperties = 0|Data = 0 bytes"},
    {"TPharmServerRefreshDataCommand", "Tag = 0|CustomerInfo = 0 bytes|PrivateProperties = 0"},
    {"TPharmServerConfirmActionCommand",
     "Tag = 0|ActionRequestID = 0|NomCheckReason = ncrNone|CheckResult = True|CentralSyncAction = csaUnknown|"
     "ResponseText = ''|CustomerInfo = 0 bytes|PrivateProperties = 0"},
    {"TPharmServerConfirmActionResult",
     "Tag = 0|ErrorMessage = ''|NextDataResponseCheckInterval = 0|CustomerInfo = 0 bytes|PrivateProperties = 0"},
    {"TPharmServerSendFileCommand", "Tag = 0|PacketSize = 0|PacketFileName = ''|StartPosition = -1|FileSize = 0|"
                                    "CustomerInfo = 0 bytes|PrivateProperties = 0|Data = 0 bytes"},
    {"TPharmServerSendFileResult",
     "Tag = 0|ErrorMessage = ''|NextDataResponseCheckInterval = 0|PacketFileName = ''|IsTransfered = False|"
     "StartPosition = 0|CustomerInfo = 0 bytes|PrivateProperties = 0"},
};

} // namespace

// Order matters here: entry i of the registry is checked against entry i of kClasses, so a class
// registered out of order fails even if all names exist.
TEST(PharmServerRecordsTest, EighteenClassesAreRegisteredInOrderWithTheirValues)
{
    const QList<const TComponentClass *> &classes = ProtocolClasses();
    // Asserted, not expected, so the loop never indexes past the end of kClasses when the registry
    // holds more classes.
    ASSERT_EQ(classes.size(), int(std::size(kClasses)));
    for (qsizetype i = 0; i < classes.size(); ++i) {
        const ClassCase &c = kClasses[i];
        EXPECT_EQ(classes[i]->name, c.name) << i;
        // The lookup by name must give back the very pointer stored in the list, not just an entry
        // with the same name.
        EXPECT_EQ(FindProtocolClass(c.name), classes[i]);
        const auto record = classes[i]->create();
        EXPECT_EQ(record->ClassName(), QLatin1String(c.name));
        // The listing has one line per value. The first line is the class name and the second the
        // Name property, both of which every class shares, so they are taken off before the
        // class-specific part is compared.
        QStringList listing = DescribeComponent(*record);
        EXPECT_EQ(listing.takeFirst(), QLatin1String(c.name));
        EXPECT_EQ(listing.takeFirst(), QStringLiteral("  Name = ''"));
        // The remaining lines are indented by two spaces. Joining with '|' and deleting every
        // double space turns "  Tag = 0" and "  ErrorMessage = ''" into "Tag = 0|ErrorMessage =
        // ''", the form kClasses uses.
        EXPECT_EQ(listing.join(QLatin1Char('|')).remove(QStringLiteral("  ")), QLatin1String(c.listing)) << c.name;
    }
    // A name that was never registered yields nullptr rather than a default class.
    EXPECT_EQ(FindProtocolClass("TPharmServerBogusCommand"), nullptr);
}

// Customer info counts as complete only when the buffer is non-empty and holds exactly the
// declared length. Both an empty buffer with length 0 and "abc" with 0 are incomplete, so matching
// lengths alone is not enough.
TEST(PharmServerRecordsTest, CustomerInformationIsCompleteWhenTheBufferHoldsTheDeclaredLength)
{
    struct Case
    {
        QByteArray bytes;
        qint64 declared;
        bool complete;
    } const cases[] = {
        {{}, 0, false}, // empty, whatever the declared length
        {{}, 5, false},
        {"abc", 3, true},
        {"abc", 4, false},
        {"abc", 0, false},
    };
    for (const Case &c : cases) {
        TPharmServerLoginCommand command;
        TPharmServerSendFileResult result;
        // Both casts are to the shared base, so the initializer list has a single element type and
        // the same checks run once through a command and once through a result.
        for (TCustomerInfoHolder *holder : {static_cast<TCustomerInfoHolder *>(&command),
                                            static_cast<TCustomerInfoHolder *>(&result)}) {
            holder->CustomerInfo.write(c.bytes);
            holder->CustomerInfoLength = c.declared;
            // The bytes and the declared length are streamed on failure, so the case that broke
            // can be told apart.
            EXPECT_EQ(holder->IsCustomerInfoComplete(), c.complete) << c.bytes.constData() << " " << c.declared;
        }
    }
}

// Data is complete only when PacketSize is positive and equals the bytes held. For example, 10
// bytes with PacketSize 9 or 11 is incomplete, and so are 0 bytes with PacketSize 0.
TEST(PharmServerRecordsTest, DataIsCompleteWhenPacketSizeIsPositiveAndHeld)
{
    struct Case
    {
        int bytes;
        qint64 packetSize;
        bool complete;
    } const cases[] = {
        {10, 10, true}, {10, 0, false}, {0, 0, false}, {10, 11, false}, {10, 9, false}, {0, -1, false},
    };
    for (const Case &c : cases) {
        TPharmServerNomActualizationCommand command;
        TPharmServerReplicationResult result;
        for (TPacketDataHolder *holder :
             {static_cast<TPacketDataHolder *>(&command), static_cast<TPacketDataHolder *>(&result)}) {
            // With c.bytes = 0 this writes an empty array, leaving Data empty.
            holder->Data.write(QByteArray(c.bytes, 'x'));
            holder->PacketSize = c.packetSize;
            EXPECT_EQ(holder->IsDataComplete(), c.complete) << c.bytes << " " << c.packetSize;
        }
    }
}
