#pragma once

#include "CliSession.h"
#include "CliSummary.h"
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
    // folder does not exist (1), the connection failed (2) or pending
    // requests refused the listing (1).
    int Open(const QString &folder);

    // Applies the entries at `positions` through the apply run, printing
    // each line of the process log, then lists the folder again, silently.
    // Answers 0 when the run succeeded, 1 when it stopped with an error.
    // With `options.dryRun` the run is a dry run (nothing kept, no listing
    // again) that prints its summary; a real run prints it when a format
    // was given. With JSON the log goes to the error stream.
    int ApplyRun(const QList<int> &positions, const CliRunOptions &options = {});

    CliSession session;
    TNZOKFilesManager manager;
    TUpdateFileList list;
};
