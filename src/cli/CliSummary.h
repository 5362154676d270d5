#pragma once

#include <QString>
#include <QStringList>

struct TRunSummary;

// "--dry-run" and "--format text|json" of the apply commands.
struct CliRunOptions
{
    bool dryRun = false;
    bool formatGiven = false;
    bool json = false;

    // Takes the two options out of `args`; false (with the usage to print)
    // for a format other than "text" or "json" or one without a value.
    bool Take(QStringList &args);
};

// Prints the summary to the standard output in the chosen format.
void PrintSummary(const TRunSummary &summary, const CliRunOptions &options);
