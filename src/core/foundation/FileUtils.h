#pragma once

#include <QString>
#include <QStringList>

// File and folder helpers of the update runs. None of them follows a
// symbolic link: a link is deleted as an entry of its own, its target is
// never touched.

// `path` with the path separator of this platform ("/") appended when it
// does not end with one; an empty text stays empty.
QString IncludeTrailingBackslash(const QString &path);

// Writes `bytes` as the whole new content of `fileName`: into a temporary
// file that replaces the old one only when complete, so a failed write keeps
// the old file. Throws EKCentralError with the reason.
void WriteFileAtomically(const QString &fileName, const QByteArray &bytes);

// Makes the entries of `folder` (files renamed into it) durable on disk, so
// that they outlive a power failure. Throws EKCentralError with the reason.
void SyncFolder(const QString &folder);

// Deletes the file (or link) `name`; true on success. A read-only file goes
// too: on this platform its own mode never stops the deletion. Folders are
// not deleted.
bool ForceDeleteFile(const QString &name);

// Deletes everything below `folder`, then the folder itself; true only if
// everything went. After the first failure nothing more is deleted. A
// subfolder without write permission for its owner is given it first, as
// read-only entries may go. An empty name and the root folder are refused.
bool DeleteFolderTree(const QString &folder);

// The names, without folder, of all entries (hidden ones included, "." and
// ".." excluded) matched by `mask`: a path whose last part may hold the
// wildcards "*" and "?" ("*.*" matches every name), compared without regard
// to case. Sorted by name.
QStringList ListFiles(const QString &mask);

// Deletes every file (or link) of the mask's folder that `mask` matches;
// failures are ignored.
void DeleteFilesByMask(const QString &mask);
