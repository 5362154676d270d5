#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` as the new file `fileName`: into a temporary file beside it
// that takes the name only once it is complete and on disk, so a failed
// write keeps the old file; whatever held the name (a read-only file, or a
// link, which is replaced and never followed) stays until then. The new
// file gets the usual mode. Throws EKCentralError with the reason.
void ReplaceFileWhole(const QString &fileName, const QByteArray &bytes);
