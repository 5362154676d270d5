/*
 * Answers a lone "--version" argument by printing the program name and version; any other command
 * line is left alone.
 */
#include "VersionOption.h"

#include "ProgramVersion.h"

#include <cstdio>
#include <cstring>

bool PrintVersionWhenAsked(int argc, char **argv, const char *program)
{
    if (argc != 2 || std::strcmp(argv[1], "--version") != 0)
        return false;
    std::printf("%s %s\n", program, KC_VERSION_TEXT);
    return true;
}
