/*
 * Turns a record into text lines for inspection. The listing gives the class name, the quoted
 * component name, then each published property and extra value, ancestors first. It reads each
 * value through its getter and formats it by kind with DescribeValue. Stored-or-not is never
 * checked, so default values are listed too.
 */
#include "RecordDump.h"

#include "SerialDateTime.h"

#include <QLocale>

namespace {

QString Quoted(const QString &text)
{
    // Single quotes inside the text are doubled, so it's becomes 'it''s'.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

QString DescribeValue(const TStreamedValue &info, const TValue &value)
{
    // The C locale gives no group separators and a dot as the decimal sign, so the output does not
    // depend on the machine.
    const QLocale c = QLocale::c();
    switch (info.kind) {
    case TValueKind::Int32:
    case TValueKind::Int64:
    case TValueKind::VariantInt64:
        return c.toString(std::get<qint64>(value));
    case TValueKind::Boolean:
        return std::get<bool>(value) ? QStringLiteral("True") : QStringLiteral("False");
    case TValueKind::Enumeration: {
        const qint64 ordinal = std::get<qint64>(value);
        // An ordinal outside the table is shown in parentheses, e.g. 7 becomes "(7)", instead of
        // indexing past the span.
        if (ordinal >= 0 && ordinal < qint64(info.enumInfo->identifiers.size()))
            return QLatin1String(info.enumInfo->identifiers[ordinal]);
        return QStringLiteral("(%1)").arg(ordinal);
    }
    case TValueKind::Text:
        return Quoted(std::get<QString>(value));
    case TValueKind::DateTime: {
        const double serial = std::get<double>(value);
        const QDateTime dateTime = SerialDateTime::ToDateTime(serial);
        const QString shown = c.toString(serial, 'g', QLocale::FloatingPointShortest);
        // A serial of 45366.5 shows as "45366.5 (2024-03-15 12:00:00.000)"; out-of-range serials
        // show only the number.
        return dateTime.isValid() ? shown + QStringLiteral(" (") + c.toString(dateTime, QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) + QLatin1Char(')')
                                  : shown;
    }
    case TValueKind::Binary: {
        const QByteArray &bytes = std::get<QByteArray>(value);
        const QString count = QStringLiteral("%1 bytes").arg(bytes.size());
        // Bytes are listed as spaced hex, e.g. "3 bytes: 00 07 0e"; an empty buffer shows just "0
        // bytes".
        return bytes.isEmpty() ? count : count + QStringLiteral(": ") + QString::fromLatin1(bytes.toHex(' '));
    }
    }
    // Reached only for a kind value outside the enumeration, since every listed case returns.
    return {};
}

QStringList DescribeComponent(const TStreamableComponent &component)
{
    const TComponentClass &type = component.ClassType();
    QStringList lines{component.ClassName(), QStringLiteral("  Name = ") + Quoted(component.objectName())};
    for (const TStreamedValue *info : type.AllPublished() + type.AllExtras())
        lines.append(QStringLiteral("  %1 = %2").arg(QString::fromLatin1(info->name), DescribeValue(*info, info->get(component))));
    return lines;
}
