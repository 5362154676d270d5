#pragma once

#include <QString>

struct CliContext;
struct TRunSummary;

// "--dry-run" and "--format text|json" of the apply commands.
struct CliRunOptions
{
    bool dryRun = false;
    bool formatGiven = false;
    bool json = false;

    // Reads the two options of the command line; false for a format other
    // than "text" or "json".
    bool Take(const CliContext &context);
};

// Prints the summary to the standard output in the chosen format.
void PrintSummary(const TRunSummary &summary, const CliRunOptions &options);
