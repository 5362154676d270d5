/*
 * Decides whether a published value gets written and looks up enumeration ordinals by identifier.
 */
#include "StreamedValue.h"

bool TStreamedValue::IsStored(const TStreamableComponent &component) const
{
    const TValue value = get(component);
    switch (kind) {
    case TValueKind::Int32:
    case TValueKind::Enumeration:
        // Without a declared default the property is always stored, even when it is 0.
        return !declaredDefault || std::get<qint64>(value) != *declaredDefault;
    case TValueKind::Boolean:
        return !declaredDefault || std::get<bool>(value) != (*declaredDefault != 0);
    case TValueKind::Int64:
        // Int64 and DateTime ignore declaredDefault and compare with 0 only.
        return std::get<qint64>(value) != 0;
    case TValueKind::DateTime:
        return std::get<double>(value) != 0;
    case TValueKind::Text:
        return !std::get<QString>(value).isEmpty();
    case TValueKind::Binary:
    case TValueKind::VariantInt64:
        break;
    }
    return true; // extra values are always written
}

int TEnumInfo::Ordinal(const QByteArray &ident) const
{
    // Linear, case-insensitive match, so "NOTARTICLE" gives 0.
    for (std::size_t i = 0; i < identifiers.size(); ++i)
        if (ident.compare(identifiers[i], Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}
