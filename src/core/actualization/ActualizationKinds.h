#pragma once

#include "updates/NZOKUpdateKind.h"

#include <QString>

// What the engine does with a file of each kind.
struct TKindActualization
{
    // The copy in the program folder; empty when none is made.
    QString copyName;
    // The copy is made by the old-format decoder (else a plain copy).
    bool decoded = false;
    // A kind the system no longer applies: this text is shown, nothing else done.
    QString plainMessage;
    // The environment variable of the kind's last-update date; empty when none.
    QString lastUpdateVariable;
};

const TKindActualization &KindActualization(TNZOKUpdateKind kind);

// The notification name of the table whose last-update date is `variable`
// (compared case-sensitively); empty for any other variable.
QString NotifyName(const QString &variable);
