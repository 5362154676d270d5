#pragma once

#include <QString>

// The update server's own container of compressed files (the catalogue, the
// history list and the history data files): a count, then per entry a name,
// its inflated size and one zlib stream. All integers are 32-bit signed
// little-endian; the compressed length is not stored, so each entry starts
// right after the end of the previous zlib stream. A count of 0 or less
// means an empty container.
//
// Writes every entry as a file of the target folder, replacing a file of the
// same name. Memory stays flat whatever the size of an entry. Any fault (a
// missing or short container, corrupt data, a size that does not match, a
// name that is not a plain file name) raises EKCentralError; the files of
// the entries before the faulty one stay, and the faulty entry leaves no file
// behind (an older file of its name is kept as it was).
void ExtractContainer(const QString &containerFile, const QString &targetFolder);

// Whether `name` may name an entry: a plain file name of the target folder
// (not empty, not ".", no "..", no "/", backslash, ":" or NUL character),
// that Windows-1251 can hold, and at most 255 bytes both in the container and
// as a file name of this machine (UTF-8). The writer takes exactly the names
// the reader takes.
bool IsContainerEntryName(const QString &name);

// Extracts the container `containerFile` into a private temporary folder and
// writes only its entry `entryName` (found without regard to letter case) as
// the new content of `targetFile`, replacing that file only when complete
// (a link of that name is replaced, never followed).
// No other entry ever reaches a folder of the caller: an entry named like a
// file of the program folder stays in the private folder, which is removed.
// False, with nothing written, when the container holds no such entry.
// Errors of the container and of the files raise EKCentralError.
bool ExtractContainerEntry(const QString &containerFile, const QString &entryName, const QString &targetFile);
