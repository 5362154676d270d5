/*
 * Reads the dry-run and format options of the apply commands, and prints a run summary as text or
 * JSON to the standard output.
 */
#include "CliSummary.h"

#include "CliCommands.h"

#include "updates/RunSummary.h"

#include <cstdio>

bool CliRunOptions::Take(const CliContext &context)
{
    dryRun = context.Has(QStringLiteral("--dry-run"));
    formatGiven = context.Has(QStringLiteral("--format"));
    const QString format = context.Value(QStringLiteral("--format"));
    json = format == QLatin1String("json");
    // No "--format" is valid and means text; "--format=xml" answers false with json left false.
    return !formatGiven || json || format == QLatin1String("text");
}

void PrintSummary(const TRunSummary &summary, const CliRunOptions &options)
{
    QString text = options.json ? summary.Json() : summary.Text();
    // CRLF becomes LF so the printed summary uses plain line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}
