#pragma once

#include <QString>

// An MKB (disease classifier) code as the lists are stored: every trailing
// "*" removed and the Latin letters a-z upper-cased ("a00.1**" is "A00.1").
QString NormalisedMKB(const QString &code);
