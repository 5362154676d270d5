/*
 * Declares the result records the pharmacy server sends back for each command, as one inheritance
 * chain rooted in TPharmServerCommandResult on top of TStreamableComponent. The
 * customer-information and packet-data buffers come in through TCustomerInfoHolder and
 * TPacketDataHolder. Every result deriving from the login packet result therefore carries both
 * buffers, while the confirm-action and send-file results carry only the customer information.
 * Each class overrides ClassType with its own StaticClass, which is how a stream writer or dump
 * reaches the full property list of the concrete record. All these classes are listed in
 * ProtocolRegistry, so a stream can name them.
 */
#pragma once

#include "ProtocolEnums.h"
#include "RecordBuffers.h"
#include "StreamableComponent.h"

// The results with which the chain's pharmacy server answers the commands.
// Each class adds the published properties listed in its StaticClass, in that
// order; values after construction are those of the declarations below.

class TPharmServerCommandResult : public TStreamableComponent
{
public:
    using TStreamableComponent::TStreamableComponent;
    static const TComponentClass &StaticClass();
    // Returning the class's own description here lets code holding only a base reference walk the
    // concrete record's published properties, ancestors first.
    const TComponentClass &ClassType() const override { return StaticClass(); }

    QString ErrorMessage;
    qint32 NextDataResponseCheckInterval = 0;
};

// Carries the customer information ("CustomerInfo", "PrivateProperties").
class TPharmServerLoginResult : public TPharmServerCommandResult, public TCustomerInfoHolder
{
public:
    using TPharmServerCommandResult::TPharmServerCommandResult;
    static const TComponentClass &StaticClass();
    const TComponentClass &ClassType() const override { return StaticClass(); }
};

// Carries a packet of data ("Data") of PacketSize bytes.
class TPharmServerLoginPacketResult : public TPharmServerLoginResult, public TPacketDataHolder
{
public:
    using TPharmServerLoginResult::TPharmServerLoginResult;
    static const TComponentClass &StaticClass();
    const TComponentClass &ClassType() const override { return StaticClass(); }
};

// Adds only TransferSuccessful; the nomenclature, prepare-replication and replication results
// derive from it, so each has both buffers.
class TPharmServerLoginCommunicationPacketResult : public TPharmServerLoginPacketResult
{
public:
    using TPharmServerLoginPacketResult::TPharmServerLoginPacketResult;
    static const TComponentClass &StaticClass();
    const TComponentClass &ClassType() const override { return StaticClass(); }

    bool TransferSuccessful = false;
};

class TPharmServerNomActualizationResult : public TPharmServerLoginCommunicationPacketResult
{
public:
    using TPharmServerLoginCommunicationPacketResult::TPharmServerLoginCommunicationPacketResult;
    static const TComponentClass &StaticClass();
    const TComponentClass &ClassType() const override { return StaticClass(); }

    // Each field below starts at the value shown, and the sample builder changes every one of
    // them.
    bool RequestProceeded = false;
    QString RequestProcessError;
    qint64 ActionRequestID = 0;
    // notArticle is the first identifier in NomObjectTypeInfo, so a fresh result holds ordinal 0.
    TNomObjectType NomObjectType = notArticle;
    // Starts at -1, unlike the other integers here, which start at 0.
    qint32 NomKey = -1;
    // csaUnknown and ncrNone are ordinal 0 of their enumerations.
    TCentralSyncAction CentralSyncAction = csaUnknown;
    TNomCheckReason NomCheckReason = ncrNone;
};

class TPharmServerPrepareReplicationResult : public TPharmServerLoginCommunicationPacketResult
{
public:
    using TPharmServerLoginCommunicationPacketResult::TPharmServerLoginCommunicationPacketResult;
    static const TComponentClass &StaticClass();
    const TComponentClass &ClassType() const override { return StaticClass(); }

    QString ArchiveFileName;
    qint64 ReceivedDataSize = 0;
};

// Its ArchiveFileName is a separate field from the prepare-replication result's, since the two
// classes are siblings.
class TPharmServerReplicationResult : public TPharmServerLoginCommunicationPacketResult
{
public:
    using TPharmServerLoginCommunicationPacketResult::TPharmServerLoginCommunicationPacketResult;
    static const TComponentClass &StaticClass();
    const TComponentClass &ClassType() const override { return StaticClass(); }

    QString ArchiveFileName;
    qint64 WholeFileCurrentStreamPosition = 0;
    qint64 StartPosition = 0;
    qint64 EndPosition = 0;
};

// Adds no fields, so only its class description sets it apart from the login result in the stream.
class TPharmServerConfirmActionResult : public TPharmServerLoginResult
{
public:
    using TPharmServerLoginResult::TPharmServerLoginResult;
    static const TComponentClass &StaticClass();
    const TComponentClass &ClassType() const override { return StaticClass(); }
};

// Derives from the login result, not the packet result, so it has the customer-information buffer
// but no Data buffer.
class TPharmServerSendFileResult : public TPharmServerLoginResult
{
public:
    using TPharmServerLoginResult::TPharmServerLoginResult;
    static const TComponentClass &StaticClass();
    const TComponentClass &ClassType() const override { return StaticClass(); }

    QString PacketFileName;
    bool IsTransfered = false;
    qint64 StartPosition = 0;
};
