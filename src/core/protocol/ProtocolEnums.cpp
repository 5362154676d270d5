/*
 * Holds the identifier tables that map each protocol enumeration's ordinal to the name the records
 * store, and wraps each table in a TEnumInfo.
 */
#include "ProtocolEnums.h"

namespace {

constexpr const char *kNomObjectTypes[] = {"notArticle",  "notArticleGroup", "notSupplier",
                                           "notProducer", "notMeasureName",  "notSQLDataPack"};
// Stops the build if an enumerator is added or removed without updating this table, which is
// indexed by ordinal; the six names here require notSQLDataPack to be 5.
static_assert(std::size(kNomObjectTypes) == notSQLDataPack + 1);

constexpr const char *kNomObjectActualizationTypes[] = {"noatInsert", "noatUpdate", "noatDelete"};
static_assert(std::size(kNomObjectActualizationTypes) == noatDelete + 1);

constexpr const char *kNomCheckReasons[] = {"ncrNone", "ncrInsert", "ncrUpdate", "ncrDelete"};
static_assert(std::size(kNomCheckReasons) == ncrDelete + 1);

constexpr const char *kCentralSyncActions[] = {"csaUnknown", "csaNomRequestResponse", "csaNoData", "csaLock",
                                               "csaCheck",   "csaUnlock",             "csaDataReceiving"};
static_assert(std::size(kCentralSyncActions) == csaDataReceiving + 1);

} // namespace

// The span refers to the array without copying it, so the table must outlive every TEnumInfo;
// namespace-scope storage guarantees this.
const TEnumInfo NomObjectTypeInfo{"TNomObjectType", kNomObjectTypes};
const TEnumInfo NomObjectActualizationTypeInfo{"TNomObjectActualizationType", kNomObjectActualizationTypes};
const TEnumInfo NomCheckReasonInfo{"TNomCheckReason", kNomCheckReasons};
const TEnumInfo CentralSyncActionInfo{"TCentralSyncAction", kCentralSyncActions};
