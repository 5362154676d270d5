/*
 * Describes each command class for the component stream. A function-local static TComponentClass
 * holds the stream name, the base class's description, the published properties the class adds in
 * stream order, its extra values and a creator. Each StaticClass passes its base's StaticClass, so
 * the descriptions chain up the hierarchy and each is built once, on first use. The stream names
 * and property names are what ReadComponent matches and WriteComponent writes. Each declared
 * default here must agree with the member initializer in the header.
 */
#include "PharmServerCommands.h"

// The declared defaults below are the values after construction that the
// record declares: a property equal to one is not stored. Ordinals without
// one are always stored, 64-bit integers and texts when not 0 or empty.

const TComponentClass &TPharmServerCommand::StaticClass()
{
    // The root adds no properties and no extras.
    static const TComponentClass type{"TPharmServerCommand", &TStreamableComponent::StaticClass(), {}, {},
                                      Creator<TPharmServerCommand>()};
    return type;
}

const TComponentClass &TPharmServerLoginCommand::StaticClass()
{
    using C = TPharmServerLoginCommand;
    // The extra values come from TCustomerInfoHolder, instantiated for this class.
    static const TComponentClass type{"TPharmServerLoginCommand", &TPharmServerCommand::StaticClass(), {},
                                      TCustomerInfoHolder::ExtraValues<C>(), Creator<C>()};
    return type;
}

const TComponentClass &TPharmServerLoginPacketCommand::StaticClass()
{
    using C = TPharmServerLoginPacketCommand;
    static const TComponentClass type{"TPharmServerLoginPacketCommand",
                                      &TPharmServerLoginCommand::StaticClass(),
                                      {Int64Property<C>("PacketSize", &C::PacketSize)},
                                      TPacketDataHolder::ExtraValues<C>(),
                                      Creator<C>()};
    return type;
}

const TComponentClass &TPharmServerNomActualizationCommand::StaticClass()
{
    using C = TPharmServerNomActualizationCommand;
    static const TComponentClass type{
        "TPharmServerNomActualizationCommand",
        &TPharmServerLoginPacketCommand::StaticClass(),
        {EnumProperty<C>("NomObjectType", &C::NomObjectType, NomObjectTypeInfo),
         EnumProperty<C>("NomObjectActualizationType", &C::NomObjectActualizationType, NomObjectActualizationTypeInfo),
         TextProperty<C>("Remark", &C::Remark)},
        {},
        Creator<C>()};
    return type;
}

const TComponentClass &TPharmServerPrepareReplicationCommand::StaticClass()
{
    using C = TPharmServerPrepareReplicationCommand;
    static const TComponentClass type{"TPharmServerPrepareReplicationCommand",
                                      &TPharmServerLoginPacketCommand::StaticClass(),
                                      {TextProperty<C>("ArchiveFileName", &C::ArchiveFileName)},
                                      {},
                                      Creator<C>()};
    return type;
}

const TComponentClass &TPharmServerReplicationCommand::StaticClass()
{
    using C = TPharmServerReplicationCommand;
    static const TComponentClass type{"TPharmServerReplicationCommand",
                                      &TPharmServerLoginPacketCommand::StaticClass(),
                                      {TextProperty<C>("ArchiveFileName", &C::ArchiveFileName),
                                       DateTimeProperty<C>("ArchiveGenDate", &C::ArchiveGenDate),
                                       Int64Property<C>("PacketStartPosition", &C::PacketStartPosition),
                                       Int64Property<C>("PacketEndPosition", &C::PacketEndPosition),
                                       Int64Property<C>("WholePacketSize", &C::WholePacketSize)},
                                      {},
                                      Creator<C>()};
    return type;
}

const TComponentClass &TPharmServerSendFileCommand::StaticClass()
{
    using C = TPharmServerSendFileCommand;
    static const TComponentClass type{"TPharmServerSendFileCommand",
                                      &TPharmServerLoginPacketCommand::StaticClass(),
                                      {TextProperty<C>("PacketFileName", &C::PacketFileName),
                                       Int32Property<C>("StartPosition", &C::StartPosition, -1),
                                       Int32Property<C>("FileSize", &C::FileSize, 0)},
                                      {},
                                      Creator<C>()};
    return type;
}

const TComponentClass &TPharmServerRefreshDataCommand::StaticClass()
{
    // This class adds nothing; only its stream name and creator differ from its base's.
    static const TComponentClass type{"TPharmServerRefreshDataCommand", &TPharmServerLoginCommand::StaticClass(), {},
                                      {}, Creator<TPharmServerRefreshDataCommand>()};
    return type;
}

const TComponentClass &TPharmServerConfirmActionCommand::StaticClass()
{
    using C = TPharmServerConfirmActionCommand;
    static const TComponentClass type{
        "TPharmServerConfirmActionCommand",
        &TPharmServerLoginCommand::StaticClass(),
        {Int32Property<C>("ActionRequestID", &C::ActionRequestID, 0),
         EnumProperty<C>("NomCheckReason", &C::NomCheckReason, NomCheckReasonInfo, ncrNone),
         BooleanProperty<C>("CheckResult", &C::CheckResult, true),
         EnumProperty<C>("CentralSyncAction", &C::CentralSyncAction, CentralSyncActionInfo, csaUnknown),
         TextProperty<C>("ResponseText", &C::ResponseText)},
        {},
        Creator<C>()};
    return type;
}
