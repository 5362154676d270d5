#pragma once

#include <QString>
#include <QStringList>

// The extensions of an update folder, in the order they are listed: the
// eight update extensions, then "zip" for zip packages.
const QStringList &UpdateFolderExtensions();

// The paths of the update files of `folder` (with a trailing "/"): for each
// extension in its order ("zip" only `withZip`), the files with that
// extension (regardless of case, hidden ones included) in name order, each
// added unless a path with the same file name (regardless of case) is
// already listed. With `withSubfolders` the files of a subfolder take its
// place among the entries; folders reached through a link are not entered.
QStringList FindUpdateFiles(const QString &folder, bool withZip, bool withSubfolders);

// The file name of `path` in the form in which names are compared.
QString FileNameKey(const QString &path);
