#pragma once

// "PROGRAM --version": when "--version" is the only argument, prints
// "PROGRAM VERSION" (ProgramVersion.h) to the standard output and answers
// true, before any window or connection is made.
bool PrintVersionWhenAsked(int argc, char **argv, const char *program);
