#pragma once

#include "StreamableComponent.h"

#include <QList>

// The pharmacy server protocol records, registered by class name in their
// fixed order; a stream may name only these classes.
const QList<const TComponentClass *> &ProtocolClasses();

// The registered class named `name` (compared without case, as the server's
// lookup does), or nullptr.
const TComponentClass *FindProtocolClass(const QByteArray &name);
