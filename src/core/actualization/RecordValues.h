#pragma once

#include <QString>

// Values of the fields of a list record. A field that is no such value stops
// the file with a conversion error naming the field and its line.

// A whole number (an optional sign, then digits).
int RecordInteger(const QString &field, int lineNumber);
