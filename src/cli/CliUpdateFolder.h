#pragma once

#include "CliSession.h"
#include "updates/NZOKFilesManager.h"
#include "updates/UpdateFileList.h"

// An update folder listed for the console as the main window lists it:
// with the state letters, and refused while system-operation requests are
// pending.
struct CliUpdateFolder
{
    explicit CliUpdateFolder(const CliContext &context);
    ~CliUpdateFolder();

    // Connects and lists `folder`; answers 0, or the exit code when the
    // connection failed (2) or pending requests refused the listing (1).
    int Open(const QString &folder);

    CliSession session;
    TNZOKFilesManager manager;
    TUpdateFileList list;
};
