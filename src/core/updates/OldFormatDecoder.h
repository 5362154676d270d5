#pragma once

#include "NZOKUpdateKind.h"

#include <QDate>
#include <QLatin1String>
#include <QString>

// The old variants of the drug, drug-disease and disease lists are stored
// encoded; the decoder program beside this one turns them into Windows-1251
// text lines with TAB-separated fields.

// The decoder's file name in the program folder (set by the build).
inline constexpr QLatin1String kDecoderProgram(KC_DECODER_PROGRAM);

// The name under which a list of `kind` (0, 1 or 2) is decoded into the
// program folder: "ADRUG.txt", "ADRUGDIS.txt", "ADISEASE.txt". Any other
// kind raises ERangeError.
QString DecodedFileName(TNZOKUpdateKind kind);

// The decoder's command line: the program in `appDir`, then "#999#",
// "#source#" and "#target#", each quoted for RunAndWait.
QString DecoderCommandLine(const QString &appDir, const QString &source, const QString &target);

// Decodes `source` into `target` with the decoder of `appDir`, run from that
// folder and waited for. `target` is deleted first and must exist after the
// decoder ends with exit code 0, so a decoder that writes nothing never
// leaves an earlier decoded list in its place. Any failure raises
// EKCentralError "Грешка при декодирането на файла!".
void DecodeOldFormatFile(const QString &appDir, const QString &source, const QString &target);

// The list's date: the first TAB-separated field of the first line of a
// decoded file, "DD.MM.YYYY". A file that cannot be read raises
// EKCentralError; a field that is no such date, EConvertError.
QDate ReadDecodedListDate(const QString &decodedFile);
