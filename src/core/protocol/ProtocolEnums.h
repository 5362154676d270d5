#pragma once

#include "StreamedValue.h"
#include "business/NomEnums.h"

// Why the server checks a nomenclature request.
enum TNomCheckReason { ncrNone, ncrInsert, ncrUpdate, ncrDelete };

// The step of the central office's synchronisation that a record answers.
enum TCentralSyncAction {
    csaUnknown,
    csaNomRequestResponse,
    csaNoData,
    csaLock,
    csaCheck,
    csaUnlock,
    csaDataReceiving,
};

// The identifiers the records store for the enumerations.
extern const TEnumInfo NomObjectTypeInfo;
extern const TEnumInfo NomObjectActualizationTypeInfo;
extern const TEnumInfo NomCheckReasonInfo;
extern const TEnumInfo CentralSyncActionInfo;
