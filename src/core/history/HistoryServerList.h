#pragma once

#include "NZOKHistoryDataFiles.h"

#include <QString>

#include <memory>

class TDMBase;

// The update server's history list: a container of one list text.
inline const QString kHistoryListName = QStringLiteral("ANZOKHIST.ZIP");

// The server's history folder: the update server base followed by
// "/nzok_updates/nhist/"; it holds the list and the history data files.
QString HistoryServerFolder(TDMBase &db);

// Reads a downloaded list container `listFile`: its entry, named like the
// container with the extension ".xml" (in any letter case), is unpacked
// beside it (an older copy is replaced), read as Windows-1251 and deleted
// again. No other entry of the container is written beside it. A container
// that cannot be read or lacks the entry raises EKCentralError; a date that
// cannot be read raises EConvertError.
std::unique_ptr<TNZOKHistoryDataFiles> ReadHistoryList(const QString &listFile);
