#pragma once

#include "HistoryPeriods.h"

#include <QString>
#include <QStringList>

#include <optional>

// The period of a history data file ("*.nhfz.zip"): from its name when it
// begins with DDMMYYYY?DDMMYYYY, otherwise from the "update_start_date" and
// "update_end_date" of the descriptor "upd.descr" in the container. Empty
// when neither gives a valid period; never raises. The container is opened
// in a private time-stamp folder that is gone again on return.
std::optional<THistoryPeriod> ReadDataFilePeriod(const QString &path);

// The path of the descriptor "upd.descr" among the files of `folder` (with a
// trailing separator), its name found without regard to letter case;
// `folder` + "upd.descr" when there is none.
QString DescriptorPath(const QString &folder);

// The files of a history data file, unpacked into a fresh private
// time-stamp folder that the caller deletes once it has used them.
struct TUnpackedDataFile
{
    QString Folder;
    QStringList Files; // full paths, by name
};

// Unpacks the container `path`. Errors of the folder and the container, and
// a file of it in UTF-8 instead of Windows-1251, raise EKCentralError; a
// folder made before such an error is removed again.
TUnpackedDataFile UnpackDataFile(const QString &path);
