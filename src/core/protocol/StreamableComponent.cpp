/*
 * Implements the class-description queries and the base component's own description, whose
 * ancestor walks give published and extra values in root-first order.
 */
#include "StreamableComponent.h"

QList<const TStreamedValue *> TComponentClass::AllPublished() const
{
    // Recursing to the root first places ancestor entries before this class's own.
    QList<const TStreamedValue *> values = parent ? parent->AllPublished() : QList<const TStreamedValue *>();
    for (const TStreamedValue &value : published)
        values.append(&value);
    return values;
}

QList<const TStreamedValue *> TComponentClass::AllExtras() const
{
    QList<const TStreamedValue *> values = parent ? parent->AllExtras() : QList<const TStreamedValue *>();
    for (const TStreamedValue &value : extras)
        values.append(&value);
    return values;
}

bool TComponentClass::InheritsFrom(const TComponentClass &other) const
{
    // A class counts as inheriting from itself, since the walk starts at this.
    for (const TComponentClass *type = this; type; type = type->parent)
        if (type == &other)
            return true;
    return false;
}

const TComponentClass &TStreamableComponent::StaticClass()
{
    // The component base publishes its Tag; its name travels before the properties.
    static const TComponentClass type{
        "TComponent", nullptr, {Int32Property<TStreamableComponent>("Tag", &TStreamableComponent::Tag, 0)}, {}, {}};
    return type;
}
