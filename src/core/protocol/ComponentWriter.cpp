/*
 * Serializes a record into the component stream. WriteComponent writes the signature, the class
 * name and the object name. It then writes each published property that IsStored accepts, then
 * every extra value unconditionally, and finally two vaNull bytes. Each value goes out as its name
 * followed by a tag and payload chosen by the descriptor's kind. A failure while writing one value
 * is rethrown as an EWriteError naming the class and the property.
 */
#include "BinaryObjectWriter.h"
#include "ComponentStreaming.h"
#include "FilerErrors.h"
#include "foundation/Cp1251.h"

namespace {

void WriteValue(TBinaryObjectWriter &writer, const TStreamedValue &info, const TValue &value)
{
    switch (info.kind) {
    case TValueKind::Int32:
    case TValueKind::Int64:
    case TValueKind::VariantInt64: // the variant's 64-bit integer takes the integer tags
        // The getter's TValue must hold the alternative that matches the kind; std::get throws
        // std::bad_variant_access otherwise.
        writer.WriteInteger(std::get<qint64>(value));
        break;
    case TValueKind::Boolean:
        writer.WriteBoolean(std::get<bool>(value));
        break;
    case TValueKind::Enumeration: {
        const qint64 ordinal = std::get<qint64>(value);
        // The stream carries the identifier, not the number. For example, ordinal 0 writes
        // identifiers[0] with vaIdent, and anything outside 0 to size-1 is refused.
        if (ordinal < 0 || ordinal >= qint64(info.enumInfo->identifiers.size()))
            throw EWriteError(QStringLiteral("Стойността %1 е извън изброимия тип %2.")
                                  .arg(ordinal)
                                  .arg(QLatin1String(info.enumInfo->name)));
        writer.WriteIdent(info.enumInfo->identifiers[ordinal]);
        break;
    }
    case TValueKind::Text:
        writer.WriteString(std::get<QString>(value));
        break;
    case TValueKind::DateTime:
        writer.WriteFloat(std::get<double>(value));
        break;
    case TValueKind::Binary:
        writer.WriteBinary(std::get<QByteArray>(value));
        break;
    }
}

void WriteNamedValue(TBinaryObjectWriter &writer, const TStreamableComponent &component, const TStreamedValue &info)
{
    try {
        // The name and its value are written under one try, so a failure in either is reported
        // with the class and property.
        writer.WriteStr(info.name);
        WriteValue(writer, info, info.get(component));
    } catch (const EKCentralError &error) {
        throw EWriteError(QStringLiteral("Грешка при запис на %1.%2: %3")
                              .arg(component.ClassName(), QString::fromLatin1(info.name), error.message()));
    }
}

} // namespace

QByteArray WriteComponent(const TStreamableComponent &component)
{
    const TComponentClass &type = component.ClassType();
    TBinaryObjectWriter writer;
    writer.WriteSignature();
    writer.WriteStr(type.name);
    try {
        // The object name goes through WriteStr, so a name longer than 255 encoded bytes fails
        // here and is reported with the class name.
        writer.WriteStr(Cp1251::encode(component.objectName()));
    } catch (const EKCentralError &error) {
        throw EWriteError(QStringLiteral("Грешка при запис на името на %1: %2").arg(component.ClassName(), error.message()));
    }
    // Published properties pass through IsStored, so values equal to their declared default are
    // left out. Extras always follow them.
    for (const TStreamedValue *info : type.AllPublished())
        if (info->IsStored(component))
            WriteNamedValue(writer, component, *info);
    for (const TStreamedValue *info : type.AllExtras())
        WriteNamedValue(writer, component, *info);
    writer.WriteValue(TValueType::vaNull); // end of the properties
    writer.WriteValue(TValueType::vaNull); // end of the children
    return writer.Bytes();
}
