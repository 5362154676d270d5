#pragma once

#include <QLatin1String>
#include <QString>

// The unpacker of zip packages: the 7-Zip console program, placed beside this
// program by the build under this name.
inline constexpr QLatin1String kUnpackerProgram(KC_UNPACKER_PROGRAM);

// The unpacker's command line: `program`, then "e -tzip -y -ssc- *.zip":
// every zip archive of the work folder (its name matched regardless of case)
// extracted into that folder without paths, replacing files without asking.
QString UnpackerCommandLine(const QString &program);
