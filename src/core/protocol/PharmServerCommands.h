/*
 * Declares the command records exchanged with the server. Each class overrides ClassType to return
 * its own StaticClass, so WriteComponent, which asks the object for ClassType, writes the most
 * derived class's name and properties. The login and packet commands also inherit
 * TCustomerInfoHolder and TPacketDataHolder, whose ExtraValues supply the values written after the
 * published ones. Every member initializer below must equal the default its StaticClass declares,
 * or a freshly built command would store or omit values differently.
 */
#pragma once

#include "ProtocolEnums.h"
#include "RecordBuffers.h"
#include "StreamableComponent.h"

// The commands a client sends to the chain's pharmacy server. Each class adds
// the published properties listed in its StaticClass, in that order; values
// after construction are those of the declarations below.

class TPharmServerCommand : public TStreamableComponent
{
public:
    using TStreamableComponent::TStreamableComponent;
    // Builds the description on first call and returns the same object afterwards.
    static const TComponentClass &StaticClass();
    // Every class repeats this override; without it, an object would be written under its base's
    // name and properties.
    const TComponentClass &ClassType() const override { return StaticClass(); }
};

// Carries the customer information ("CustomerInfo", "PrivateProperties").
class TPharmServerLoginCommand : public TPharmServerCommand, public TCustomerInfoHolder
{
public:
    using TPharmServerCommand::TPharmServerCommand;
    static const TComponentClass &StaticClass();
    const TComponentClass &ClassType() const override { return StaticClass(); }
};

// Carries a packet of data ("Data") of PacketSize bytes.
class TPharmServerLoginPacketCommand : public TPharmServerLoginCommand, public TPacketDataHolder
{
public:
    using TPharmServerLoginCommand::TPharmServerLoginCommand;
    static const TComponentClass &StaticClass();
    const TComponentClass &ClassType() const override { return StaticClass(); }
};

class TPharmServerNomActualizationCommand : public TPharmServerLoginPacketCommand
{
public:
    using TPharmServerLoginPacketCommand::TPharmServerLoginPacketCommand;
    static const TComponentClass &StaticClass();
    const TComponentClass &ClassType() const override { return StaticClass(); }

    // Neither enumeration has a declared default, so both are always written, even at these
    // initial values.
    TNomObjectType NomObjectType = notArticle;
    TNomObjectActualizationType NomObjectActualizationType = noatInsert;
    QString Remark;
};

class TPharmServerPrepareReplicationCommand : public TPharmServerLoginPacketCommand
{
public:
    using TPharmServerLoginPacketCommand::TPharmServerLoginPacketCommand;
    static const TComponentClass &StaticClass();
    const TComponentClass &ClassType() const override { return StaticClass(); }

    QString ArchiveFileName;
};

class TPharmServerReplicationCommand : public TPharmServerLoginPacketCommand
{
public:
    using TPharmServerLoginPacketCommand::TPharmServerLoginPacketCommand;
    static const TComponentClass &StaticClass();
    const TComponentClass &ClassType() const override { return StaticClass(); }

    QString ArchiveFileName;
    double ArchiveGenDate = 0; // days since 1899-12-30 (SerialDateTime.h)
    // The three Int64 positions are stored only when nonzero.
    qint64 PacketStartPosition = 0;
    qint64 PacketEndPosition = 0;
    qint64 WholePacketSize = 0;
};

class TPharmServerSendFileCommand : public TPharmServerLoginPacketCommand
{
public:
    using TPharmServerLoginPacketCommand::TPharmServerLoginPacketCommand;
    static const TComponentClass &StaticClass();
    const TComponentClass &ClassType() const override { return StaticClass(); }

    QString PacketFileName;
    // The -1 equals the declared default, so a command that never sets StartPosition does not
    // store it.
    qint32 StartPosition = -1;
    // FileSize has a declared default of 0 and is read only from 8-, 16- or 32-bit tags.
    qint32 FileSize = 0;
};

class TPharmServerRefreshDataCommand : public TPharmServerLoginCommand
{
public:
    using TPharmServerLoginCommand::TPharmServerLoginCommand;
    static const TComponentClass &StaticClass();
    const TComponentClass &ClassType() const override { return StaticClass(); }
};

class TPharmServerConfirmActionCommand : public TPharmServerLoginCommand
{
public:
    using TPharmServerLoginCommand::TPharmServerLoginCommand;
    static const TComponentClass &StaticClass();
    const TComponentClass &ClassType() const override { return StaticClass(); }

    // As an Int32 property, it refuses a vaInt64 tag when read.
    qint32 ActionRequestID = 0;
    TNomCheckReason NomCheckReason = ncrNone;
    // The true matches the declared default, so only false appears in the stream.
    bool CheckResult = true;
    // The two enumerations carry declared defaults, so at these values they are not stored.
    TCentralSyncAction CentralSyncAction = csaUnknown;
    QString ResponseText;
};
