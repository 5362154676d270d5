/*
 * Builds the fixed list of streamable protocol classes once, during static initialisation. It
 * exposes that list and a case-insensitive lookup by class name, which stream readers use to turn
 * a stored class name into a description they can create.
 */
#include "ProtocolRegistry.h"

#include "PharmServerCommands.h"
#include "PharmServerResults.h"

namespace {

// The order of this list is the order ProtocolClasses reports and the order FindProtocolClass
// searches.
QList<const TComponentClass *> RegisterProtocolClasses()
{
    return {
        &TPharmServerCommand::StaticClass(),
        &TPharmServerCommandResult::StaticClass(),
        &TPharmServerLoginCommand::StaticClass(),
        &TPharmServerLoginResult::StaticClass(),
        &TPharmServerLoginPacketCommand::StaticClass(),
        &TPharmServerLoginPacketResult::StaticClass(),
        &TPharmServerNomActualizationCommand::StaticClass(),
        &TPharmServerNomActualizationResult::StaticClass(),
        &TPharmServerPrepareReplicationCommand::StaticClass(),
        &TPharmServerPrepareReplicationResult::StaticClass(),
        &TPharmServerLoginCommunicationPacketResult::StaticClass(),
        &TPharmServerReplicationCommand::StaticClass(),
        &TPharmServerReplicationResult::StaticClass(),
        &TPharmServerRefreshDataCommand::StaticClass(),
        &TPharmServerConfirmActionCommand::StaticClass(),
        &TPharmServerConfirmActionResult::StaticClass(),
        &TPharmServerSendFileCommand::StaticClass(),
        &TPharmServerSendFileResult::StaticClass(),
    };
}

// Registered when the program starts, so that the first stream read finds them.
const QList<const TComponentClass *> &Registered()
{
    // A function-local static is built once, on the first call, and C++ makes that first call
    // thread-safe.
    static const QList<const TComponentClass *> classes = RegisterProtocolClasses();
    return classes;
}

// Forces that first call during this unit's static initialisation; the flag itself is never read.
[[maybe_unused]] const bool kRegisteredAtStart = !Registered().isEmpty();

} // namespace

const QList<const TComponentClass *> &ProtocolClasses()
{
    return Registered();
}

const TComponentClass *FindProtocolClass(const QByteArray &name)
{
    // Linear search; if two names differed only in case, the one listed earlier would win.
    for (const TComponentClass *type : Registered())
        if (type->name.compare(name, Qt::CaseInsensitive) == 0)
            return type;
    return nullptr;
}
