/*
 * Turns each TFieldType into the text of its enumerator's name for the daily log; every enumerator
 * has its own case.
 */
#include "FieldTypes.h"

QString FieldTypeName(TFieldType type)
{
    switch (type) {
    case TFieldType::ftUnknown: return QStringLiteral("ftUnknown");
    case TFieldType::ftString: return QStringLiteral("ftString");
    case TFieldType::ftSmallint: return QStringLiteral("ftSmallint");
    case TFieldType::ftInteger: return QStringLiteral("ftInteger");
    case TFieldType::ftBoolean: return QStringLiteral("ftBoolean");
    case TFieldType::ftFloat: return QStringLiteral("ftFloat");
    case TFieldType::ftCurrency: return QStringLiteral("ftCurrency");
    case TFieldType::ftDate: return QStringLiteral("ftDate");
    case TFieldType::ftDateTime: return QStringLiteral("ftDateTime");
    case TFieldType::ftLargeint: return QStringLiteral("ftLargeint");
    case TFieldType::ftVariant: return QStringLiteral("ftVariant");
    }
    // Reached only by a value outside the enumerators, such as one cast from an out-of-range
    // integer, which is then logged as "ftUnknown".
    return QStringLiteral("ftUnknown");
}
