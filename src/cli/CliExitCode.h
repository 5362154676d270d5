#pragma once

// The exit codes of every console command (the README's table).
enum CliExitCode : int {
    kExitDone = 0,        // the command did what it was asked
    kExitFailed = 1,      // it failed or refused; the reason is on the error stream
    kExitNoDatabase = 2,  // the central database could not be reached
    kExitNothingToDo = 3, // nothing new to apply, download, check or list
    kExitWrongUse = 64,   // unknown command or option, missing or extra argument
};
