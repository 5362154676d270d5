#pragma once

#include <QString>
#include <QVariantList>

// Formats `format` the printf way used by the system's messages and
// statements: "%s" takes the next argument as text, "%d" as a whole number,
// "%%" is a percent sign; anything else stands as written. Too few arguments
// is a programming error (EAssertionFailed).
QString FormatPrintf(const QString &format, const QVariantList &args);
