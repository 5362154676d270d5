#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Files written now and made durable later, all together: a run that writes
// many files syncs them once before it commits what refers to them, instead
// of waiting on the disk file by file.

// Writes `bytes` as the whole content of `fileName`: into a temporary file of
// the same folder ("<name>.XXXXXX") that is renamed into place only when
// complete, so the file appears whole or not at all. Nothing is synced: see
// SyncFiles. A failure (a full disk, say) removes the temporary file and
// raises EKCentralError naming the file and the cause.
void WriteFileUnsynced(const QString &fileName, const QByteArray &bytes);

// Makes the content of every file of `fileNames` and their entries in their
// folders durable on disk: each file's data, then each folder once. Raises
// EKCentralError naming the file or folder and the cause.
void SyncFiles(const QStringList &fileNames);
