#pragma once

#include <QString>

// The data types of statement parameters and literals.
enum class TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftDate,
    ftDateTime,
    ftLargeint,
    ftVariant,
};

// "ftString", "ftInteger", ... as the daily log names them.
QString FieldTypeName(TFieldType type);
