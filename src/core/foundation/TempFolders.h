#pragma once

#include <QDateTime>
#include <QString>

// The temporary folders of the update runs (unzip, download and time-stamp
// folders) live in a private folder of the user below the system's
// temporary folder: "kcentral-<uid>", mode 0700, owned by the user. The
// system's temporary folder is shared by every user, so nothing of ours is
// made directly in it.

// The user's private temporary folder, with a trailing separator, created
// when missing. An existing one that is a link, belongs to another user or
// is no folder raises EKCentralError; one of ours with a wider mode is set
// back to 0700. `defaultFolder` is returned when the platform names no
// temporary folder.
QString GetTempFolder(const QString &defaultFolder);

// Fourteen digits YYYYMMDDhhmmss of `moment`.
QString TimeStampText(const QDateTime &moment);

// Creates the folder `baseFolder` + `prefix` + the time stamp of now, with
// mode 0700, and returns its name with a trailing separator. The folder is
// always new: when the name is taken (a folder asked for within the same
// second), "_1", "_2", ... is appended, so a folder still in use is never
// reused or emptied. Raises EKCentralError when it cannot be created.
QString CreateTimeStampFolder(const QString &baseFolder, const QString &prefix);
