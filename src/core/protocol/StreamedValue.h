#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <type_traits>
#include <variant>

class TStreamableComponent;

// What a published property or an extra stored value holds, and so how it is
// stored in the component stream.
enum class TValueKind {
    Int32,        // 32-bit integer
    Int64,        // 64-bit integer
    Boolean,
    Enumeration,  // stored as the identifier of its ordinal
    Text,         // Windows-1251 text
    DateTime,     // days since 1899-12-30, the time as the fraction
    Binary,       // extra value: bytes of a buffer
    VariantInt64, // extra value: a variant holding a 64-bit integer
};

// Integers, ordinals of enumerations, Booleans, date-times, texts and bytes.
using TValue = std::variant<qint64, bool, double, QString, QByteArray>;

// The identifiers of an enumeration, in the order of their ordinals.
struct TEnumInfo
{
    const char *name;
    std::span<const char *const> identifiers;

    // The ordinal of `ident`, compared without case as the server does; -1 when unknown.
    int Ordinal(const QByteArray &ident) const;
};

// One published property or extra value of a record class.
struct TStreamedValue
{
    QByteArray name;
    TValueKind kind;
    const TEnumInfo *enumInfo = nullptr;
    // The declared default of an ordinal property (32-bit integer, Boolean,
    // enumeration): equal to it, the property is not stored. Without one it
    // is always stored.
    std::optional<qint64> declaredDefault;
    std::function<TValue(const TStreamableComponent &)> get;
    std::function<void(TStreamableComponent &, const TValue &)> set;

    // Whether the writer stores the published property: an ordinal that is not
    // its declared default, a 64-bit integer or a date-time that is not 0, a
    // text that is not empty.
    bool IsStored(const TStreamableComponent &component) const;
};

namespace StreamedValueDetail {

template <class T>
TValue ToValue(const T &field)
{
    if constexpr (std::is_enum_v<T> || std::is_same_v<T, qint32>)
        return qint64(field);
    else
        return field;
}

template <class T>
void FromValue(const TValue &value, T &field)
{
    if constexpr (std::is_enum_v<T>)
        field = T(std::get<qint64>(value));
    else if constexpr (std::is_same_v<T, qint32>)
        field = qint32(std::get<qint64>(value));
    else
        field = std::get<T>(value);
}

// A value held in the field `field` of `Owner` (the field may be declared in one of its bases).
template <class Owner, class M, class T>
TStreamedValue Field(const char *name, T M::*field, TValueKind kind, std::optional<qint64> declaredDefault = {},
                     const TEnumInfo *enumInfo = nullptr)
{
    static_assert(std::is_base_of_v<M, Owner>);
    TStreamedValue value{name, kind, enumInfo, declaredDefault, {}, {}};
    value.get = [field](const TStreamableComponent &component) {
        return ToValue(static_cast<const Owner &>(component).*field);
    };
    value.set = [field](TStreamableComponent &component, const TValue &stored) {
        FromValue(stored, static_cast<Owner &>(component).*field);
    };
    return value;
}

} // namespace StreamedValueDetail

// Published properties of `Owner`, named as they are stored.
template <class Owner, class M>
TStreamedValue Int32Property(const char *name, qint32 M::*field, std::optional<qint32> declaredDefault = {})
{
    return StreamedValueDetail::Field<Owner>(name, field, TValueKind::Int32, declaredDefault);
}

template <class Owner, class M>
TStreamedValue Int64Property(const char *name, qint64 M::*field)
{
    return StreamedValueDetail::Field<Owner>(name, field, TValueKind::Int64);
}

template <class Owner, class M>
TStreamedValue BooleanProperty(const char *name, bool M::*field, std::optional<bool> declaredDefault = {})
{
    return StreamedValueDetail::Field<Owner>(
        name, field, TValueKind::Boolean,
        declaredDefault ? std::optional<qint64>(*declaredDefault) : std::nullopt);
}

template <class Owner, class M, class E>
TStreamedValue EnumProperty(const char *name, E M::*field, const TEnumInfo &info,
                            std::type_identity_t<std::optional<E>> declaredDefault = {})
{
    static_assert(std::is_enum_v<E>);
    return StreamedValueDetail::Field<Owner>(
        name, field, TValueKind::Enumeration,
        declaredDefault ? std::optional<qint64>(*declaredDefault) : std::nullopt, &info);
}

template <class Owner, class M>
TStreamedValue TextProperty(const char *name, QString M::*field)
{
    return StreamedValueDetail::Field<Owner>(name, field, TValueKind::Text);
}

template <class Owner, class M>
TStreamedValue DateTimeProperty(const char *name, double M::*field)
{
    return StreamedValueDetail::Field<Owner>(name, field, TValueKind::DateTime);
}
