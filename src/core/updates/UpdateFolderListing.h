#pragma once

#include <QString>

class IOperatorInterface;
class TDMBase;
class TNZOKFilesManager;
class TUpdateFileList;

// The number of system-operation requests (NOM_ID 6) the chain has not
// processed yet.
int CountPendingSystemRequests(TDMBase &db);

// The folder to list: `folder` when it exists, else the program folder
// `appDir` with a trailing separator; `existed` tells which.
QString ResolveScanFolder(const QString &folder, const QString &appDir, bool &existed);

// Lists the manager's ScanDir into `list`, as the main window does after
// its wait window came up. While system-operation requests are pending
// nothing is scanned: the list (and the manager's) stays empty and, unless
// `silent`, the warning names their count; the answer is then false and
// `pending` (when given) receives the count, else 0. A scan that fails
// leaves both lists empty and passes its error on.
bool ListUpdateFolder(TNZOKFilesManager &manager, TUpdateFileList &list, TDMBase &db, IOperatorInterface &ui,
                      bool silent, int *pending = nullptr);
