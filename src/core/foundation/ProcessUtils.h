#pragma once

#include <QString>

// Starts `commandLine` as a new process and waits, without a time limit, for
// it to end. No shell is involved: the line is split into the program and
// its arguments at blanks, double quotes group a part with blanks (as
// QProcess::splitCommand does). The process runs in `workFolder` (the
// caller's current folder when empty) with no input; with `showWindow` its
// output goes to this program's console, otherwise it is discarded.
//
// Returns the program's exit code; -1 when it cannot be started (no such
// program, a missing work folder); 128 + the signal number when it crashed,
// so a failure is never read as 0.
int RunAndWait(const QString &commandLine, bool showWindow, const QString &workFolder);
