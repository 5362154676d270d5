#pragma once

#include <QString>
#include <QUrl>

class TDMBase;

// The update server's base address: the central environment variable
// "TarnaHttpMFolderPath", stored with its default on first reading.
QString GetUpdateServerBase(TDMBase &db);

// The address of the file `fileName` in the folder "nzok_updates" of the
// update server at `base`: base + "/nzok_updates/" + the name, percent-encoded
// so that it stays one path segment.
QUrl NZOKUpdatesFileUrl(const QString &base, const QString &fileName);
