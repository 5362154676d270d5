#pragma once

#include "StreamableComponent.h"

#include <QByteArray>

#include <memory>

// The binary component stream in which the pharmacy server exchanges its
// records: "TPF0", the class name and the component name as short strings,
// the stored published properties in declaration order, the extra values,
// the end of the property list and the end of the (empty) list of children.

QByteArray WriteComponent(const TStreamableComponent &component);

// Recreates the record: an object of the registered class named in the
// stream with the stored values. A wrong signature, an unregistered class,
// an unknown property, a value of the wrong type or a stream cut short is an
// EReadError (EClassNotFound for the class).
std::unique_ptr<TStreamableComponent> ReadComponent(const QByteArray &stream);
