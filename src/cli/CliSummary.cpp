#include "CliSummary.h"

#include "updates/RunSummary.h"

#include <cstdio>

bool CliRunOptions::Take(QStringList &args)
{
    dryRun = args.removeAll(QStringLiteral("--dry-run")) > 0;
    const qsizetype at = args.indexOf(QStringLiteral("--format"));
    if (at < 0)
        return true;
    if (at + 1 >= args.size())
        return false;
    const QString format = args.at(at + 1);
    if (format != QLatin1String("text") && format != QLatin1String("json"))
        return false;
    formatGiven = true;
    json = format == QLatin1String("json");
    args.remove(at, 2);
    return true;
}

void PrintSummary(const TRunSummary &summary, const CliRunOptions &options)
{
    QString text = options.json ? summary.Json() : summary.Text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}
