#pragma once

#include <QString>
#include <QStringList>

// Writes `lines` to `fileName` as Windows-1251 text, each line ending with
// CR LF, replacing whatever holds the name (a read-only file too, or a link,
// whose target is never touched) only once the new content is complete on
// disk: a failed write leaves the old file as it was (see ReplaceFileWhole).
// Throws EKCentralError (EConvertError for a character the code page cannot
// hold, checked before anything is touched).
void SaveLinesToFile(const QString &fileName, const QStringList &lines);
