#pragma once

#include "kcentral_version.h"

#include <QString>
#include <QtGlobal>

// The version of this program, written into its executable as a version
// record and read back by TFileVersion. It comes from the project VERSION in
// CMakeLists.txt (raise it there with each release), which the Debian package
// carries too.
inline constexpr quint16 kProgramVersionMajor = KC_VERSION_MAJOR;
inline constexpr quint16 kProgramVersionMinor = KC_VERSION_MINOR;
inline constexpr quint16 kProgramVersionRelease = KC_VERSION_RELEASE;
inline constexpr quint16 kProgramVersionBuild = KC_VERSION_BUILD;

// "major.minor.release", as "--version" prints it and the package is numbered.
inline QString ProgramVersionText()
{
    return QStringLiteral(KC_VERSION_TEXT);
}
