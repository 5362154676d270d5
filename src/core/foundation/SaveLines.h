#pragma once

#include <QString>
#include <QStringList>

// Writes `lines` to `fileName` as Windows-1251 text, each line ending with
// CR LF, replacing the file that holds the name: a read-only file or a link
// is deleted first (the link's target is never touched). The new content is
// written whole or not at all. Throws EKCentralError (EConvertError for a
// character the code page cannot hold, checked before anything is touched).
void SaveLinesToFile(const QString &fileName, const QStringList &lines);
