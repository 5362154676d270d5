/*
 * Describes each result class for the component stream in the same way as the commands. Each
 * StaticClass builds one static TComponentClass from its stream name, its base's description, its
 * added published properties in stream order, its extras and a creator. Chaining through the
 * base's StaticClass builds the hierarchy on first use. A property equal to its declared default
 * is left out when written and keeps its initial value when read.
 */
#include "PharmServerResults.h"

// The declared defaults below are the values after construction that the
// record declares: a property equal to one is not stored. Ordinals without
// one are always stored, 64-bit integers and texts when not 0 or empty.

const TComponentClass &TPharmServerCommandResult::StaticClass()
{
    using C = TPharmServerCommandResult;
    static const TComponentClass type{"TPharmServerCommandResult",
                                      &TStreamableComponent::StaticClass(),
                                      {TextProperty<C>("ErrorMessage", &C::ErrorMessage),
                                       Int32Property<C>("NextDataResponseCheckInterval",
                                                        &C::NextDataResponseCheckInterval, 0)},
                                      {},
                                      Creator<C>()};
    return type;
}

const TComponentClass &TPharmServerLoginResult::StaticClass()
{
    using C = TPharmServerLoginResult;
    static const TComponentClass type{"TPharmServerLoginResult", &TPharmServerCommandResult::StaticClass(), {},
                                      TCustomerInfoHolder::ExtraValues<C>(), Creator<C>()};
    return type;
}

const TComponentClass &TPharmServerLoginPacketResult::StaticClass()
{
    using C = TPharmServerLoginPacketResult;
    static const TComponentClass type{"TPharmServerLoginPacketResult",
                                      &TPharmServerLoginResult::StaticClass(),
                                      {Int64Property<C>("PacketSize", &C::PacketSize)},
                                      TPacketDataHolder::ExtraValues<C>(),
                                      Creator<C>()};
    return type;
}

const TComponentClass &TPharmServerLoginCommunicationPacketResult::StaticClass()
{
    using C = TPharmServerLoginCommunicationPacketResult;
    static const TComponentClass type{"TPharmServerLoginCommunicationPacketResult",
                                      &TPharmServerLoginPacketResult::StaticClass(),
                                      {BooleanProperty<C>("TransferSuccessful", &C::TransferSuccessful)},
                                      {},
                                      Creator<C>()};
    return type;
}

const TComponentClass &TPharmServerNomActualizationResult::StaticClass()
{
    using C = TPharmServerNomActualizationResult;
    static const TComponentClass type{
        "TPharmServerNomActualizationResult",
        &TPharmServerLoginCommunicationPacketResult::StaticClass(),
        {BooleanProperty<C>("RequestProceeded", &C::RequestProceeded, false),
         TextProperty<C>("RequestProcessError", &C::RequestProcessError),
         Int64Property<C>("ActionRequestID", &C::ActionRequestID),
         EnumProperty<C>("NomObjectType", &C::NomObjectType, NomObjectTypeInfo, notArticle),
         Int32Property<C>("NomKey", &C::NomKey, -1),
         EnumProperty<C>("CentralSyncAction", &C::CentralSyncAction, CentralSyncActionInfo, csaUnknown),
         EnumProperty<C>("NomCheckReason", &C::NomCheckReason, NomCheckReasonInfo, ncrNone)},
        {},
        Creator<C>()};
    return type;
}

const TComponentClass &TPharmServerPrepareReplicationResult::StaticClass()
{
    using C = TPharmServerPrepareReplicationResult;
    static const TComponentClass type{"TPharmServerPrepareReplicationResult",
                                      &TPharmServerLoginCommunicationPacketResult::StaticClass(),
                                      {TextProperty<C>("ArchiveFileName", &C::ArchiveFileName),
                                       Int64Property<C>("ReceivedDataSize", &C::ReceivedDataSize)},
                                      {},
                                      Creator<C>()};
    return type;
}

const TComponentClass &TPharmServerReplicationResult::StaticClass()
{
    using C = TPharmServerReplicationResult;
    static const TComponentClass type{
        "TPharmServerReplicationResult",
        &TPharmServerLoginCommunicationPacketResult::StaticClass(),
        {TextProperty<C>("ArchiveFileName", &C::ArchiveFileName),
         Int64Property<C>("WholeFileCurrentStreamPosition", &C::WholeFileCurrentStreamPosition),
         Int64Property<C>("StartPosition", &C::StartPosition), Int64Property<C>("EndPosition", &C::EndPosition)},
        {},
        Creator<C>()};
    return type;
}

const TComponentClass &TPharmServerConfirmActionResult::StaticClass()
{
    // This result adds nothing to TPharmServerLoginResult apart from its own stream name and
    // creator.
    static const TComponentClass type{"TPharmServerConfirmActionResult", &TPharmServerLoginResult::StaticClass(), {},
                                      {}, Creator<TPharmServerConfirmActionResult>()};
    return type;
}

const TComponentClass &TPharmServerSendFileResult::StaticClass()
{
    using C = TPharmServerSendFileResult;
    static const TComponentClass type{"TPharmServerSendFileResult",
                                      &TPharmServerLoginResult::StaticClass(),
                                      {TextProperty<C>("PacketFileName", &C::PacketFileName),
                                       BooleanProperty<C>("IsTransfered", &C::IsTransfered, false),
                                       Int64Property<C>("StartPosition", &C::StartPosition)},
                                      {},
                                      Creator<C>()};
    return type;
}
