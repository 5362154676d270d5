/*
 * Rebuilds a record from a component stream. ReadComponent checks the signature, skips an optional
 * flags prefix, looks up the class by name, creates the object and names it. It then stores each
 * named value until the vaNull that ends the property list, after which it requires an empty child
 * list. Each name's descriptor is searched among the class's extras first and then among its
 * published properties, and ReadValue decodes the tagged value according to that descriptor's
 * kind. All steps share one TBinaryObjectReader whose position advances with every read, so they
 * must follow the stream's layout in order.
 */
#include "BinaryObjectReader.h"
#include "ComponentStreaming.h"
#include "FilerErrors.h"
#include "ProtocolRegistry.h"
#include "foundation/Cp1251.h"

namespace {

// A text of a record that Windows-1251 cannot hold is refused (never written as "?").
void RequireWin1251(const QString &text)
{
    // The check runs on the decoded text. Only the first 40 characters are quoted in the message.
    if (!Cp1251::canEncode(text))
        throw EReadError(QStringLiteral("Текстът „%1“ съдържа знак, който кодовата таблица Windows-1251 не поддържа.")
                             .arg(text.left(40)));
}

[[noreturn]] void InvalidValue(TValueType type)
{
    throw EReadError(QStringLiteral("Невалидна стойност (етикет %1).").arg(int(type)));
}

// `with64Bits` is false for Int32 values and child positions, so vaInt64 is refused there. The
// Int64 and variant kinds accept all four integer tags.
bool IsInteger(TValueType type, bool with64Bits)
{
    return type == TValueType::vaInt8 || type == TValueType::vaInt16 || type == TValueType::vaInt32
           || (with64Bits && type == TValueType::vaInt64);
}

// Reads one value of the kind `info` holds; the tags both the server and the
// Free Pascal library accept for it.
TValue ReadValue(TBinaryObjectReader &reader, const TStreamedValue &info)
{
    const TValueType type = reader.ReadValue();
    switch (info.kind) {
    case TValueKind::Int32:
    case TValueKind::Int64:
    case TValueKind::VariantInt64:
        // For example, an Int32 property that arrives with a vaInt64 tag is refused before its
        // payload is read.
        if (!IsInteger(type, info.kind != TValueKind::Int32))
            InvalidValue(type);
        return reader.ReadIntegerPayload(type);
    case TValueKind::Boolean:
        if (type == TValueType::vaFalse || type == TValueType::vaTrue)
            return type == TValueType::vaTrue;
        // The identifiers True and False, in any letter case, are also taken as booleans. Any
        // other identifier or tag falls through to InvalidValue.
        if (type == TValueType::vaIdent) {
            const QByteArray ident = reader.ReadStr();
            if (ident.compare("True", Qt::CaseInsensitive) == 0)
                return true;
            if (ident.compare("False", Qt::CaseInsensitive) == 0)
                return false;
        }
        // InvalidValue never returns, so control cannot fall into the Enumeration case.
        InvalidValue(type);
    case TValueKind::Enumeration: {
        if (type != TValueType::vaIdent)
            InvalidValue(type);
        const QByteArray ident = reader.ReadStr();
        const int ordinal = info.enumInfo->Ordinal(ident);
        // A negative ordinal means the identifier is not one of the type's values.
        if (ordinal < 0)
            throw EReadError(QStringLiteral("„%1“ не е стойност на %2.")
                                 .arg(Cp1251::decode(ident), QLatin1String(info.enumInfo->name)));
        return qint64(ordinal);
    }
    case TValueKind::Text: {
        if (type != TValueType::vaString && type != TValueType::vaLString && type != TValueType::vaWString
            && type != TValueType::vaUTF8String && type != TValueType::vaUString)
            InvalidValue(type);
        // The records' texts are Windows-1251: a wide text beyond it would
        // give a record that can never be written again.
        QString text = reader.ReadStringPayload(type);
        RequireWin1251(text);
        return text;
    }
    case TValueKind::DateTime:
        if (type == TValueType::vaExtended)
            return reader.ReadExtendedPayload();
        // An integer tag is accepted here as well, and its value is converted to a double.
        if (IsInteger(type, true))
            return double(reader.ReadIntegerPayload(type));
        InvalidValue(type);
    case TValueKind::Binary:
        if (type != TValueType::vaBinary)
            InvalidValue(type);
        return reader.ReadBinaryPayload();
    }
    // This is reached only for a kind that none of the cases handle.
    InvalidValue(type);
}

const TStreamedValue *Find(const QList<const TStreamedValue *> &values, const QByteArray &name)
{
    // The search is linear and case-insensitive, and the first match in the list wins.
    for (const TStreamedValue *value : values)
        if (value->name.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return nullptr;
}

void SkipPrefix(TBinaryObjectReader &reader)
{
    // A prefix byte has F in its high nibble. Any other byte is left unread, because it is the
    // class name's length byte.
    if ((reader.PeekByte() & 0xF0) != 0xF0)
        return;
    const quint8 flags = reader.ReadByte() & 0x0F;
    // Only the child-position flag carries a payload here. That integer is read and discarded.
    if (flags & ffChildPos) {
        const TValueType type = reader.ReadValue();
        if (!IsInteger(type, false))
            InvalidValue(type);
        reader.ReadIntegerPayload(type);
    }
}

} // namespace

std::unique_ptr<TStreamableComponent> ReadComponent(const QByteArray &stream)
{
    TBinaryObjectReader reader(stream);
    reader.ReadSignature();
    SkipPrefix(reader);
    const QByteArray className = reader.ReadStr();
    const TComponentClass *type = FindProtocolClass(className);
    if (!type)
        throw EClassNotFound(QStringLiteral("Класът %1 не е регистриран.").arg(Cp1251::decode(className)));
    std::unique_ptr<TStreamableComponent> component = type->create();
    const QString componentName = Cp1251::decode(reader.ReadStr());
    RequireWin1251(componentName);
    component->setObjectName(componentName);

    // Extra values first, as the server looks a name up among them before the published ones.
    const QList<const TStreamedValue *> extras = type->AllExtras();
    const QList<const TStreamedValue *> published = type->AllPublished();
    // PeekByte does not advance the position, so the terminating vaNull is still unread when the
    // loop ends.
    while (reader.PeekByte() != quint8(TValueType::vaNull)) {
        const QByteArray name = reader.ReadStr();
        const TStreamedValue *info = Find(extras, name);
        if (!info)
            info = Find(published, name);
        try {
            // The unknown-name error is thrown inside the try, so it gets the same class.property
            // prefix as a failing value.
            if (!info)
                throw EReadError(QStringLiteral("няма такова свойство."));
            info->set(*component, ReadValue(reader, *info));
        } catch (const EKCentralError &error) {
            throw EReadError(QStringLiteral("Грешка при четене на %1.%2: %3")
                                 .arg(QString::fromLatin1(type->name), Cp1251::decode(name), error.message()));
        }
    }
    // Consumes the vaNull that ended the property list.
    reader.ReadByte();
    // The child list must be empty. Any byte other than vaNull means the stream carries nested
    // components.
    if (reader.ReadByte() != quint8(TValueType::vaNull))
        throw EReadError(QStringLiteral("Записът %1 съдържа вложени компоненти, каквито протоколът не познава.")
                             .arg(QString::fromLatin1(type->name)));
    return component;
}
