#pragma once

#include <QtGlobal>

// The file version of this program, written into its executable as a
// version record and read back by TFileVersion. Raise it with each release.
inline constexpr quint16 kProgramVersionMajor = 0;
inline constexpr quint16 kProgramVersionMinor = 1;
inline constexpr quint16 kProgramVersionRelease = 0;
inline constexpr quint16 kProgramVersionBuild = 0;
