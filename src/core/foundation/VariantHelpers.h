#pragma once

#include <QVariant>

// Values read back from database variants. A database NULL is a null variant
// of a known type (what a query gives for a NULL column); an unassigned,
// invalid QVariant is "empty": not NULL, and it converts to 0.
//
// A value that cannot be converted (a text that is no number) raises
// EConvertError; one outside the 32-bit range, ERangeError.

bool VarIsNull(const QVariant &value);
int VarToIntDef(const QVariant &value, int defaultValue);
double VarToFloatDef(const QVariant &value, double defaultValue);

inline QVariant VarIfThen(bool test, const QVariant &a, const QVariant &b)
{
    return test ? a : b;
}
