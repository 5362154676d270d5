#include "CliCommands.h"

#include "CliUpdateFolder.h"

#include <cstdio>

// "apply FOLDER [--select i,j,...]": lists FOLDER as the main window does
// (refused while system-operation requests are pending) and applies every
// row marked "N" or "Z", or the given positions in the given order, through
// the apply run. Each line of the process log is printed as it is written;
// the folder is then listed again, silently. Exit code 0 when the run
// succeeded, 1 when it stopped with an error.
namespace {

int Usage()
{
    std::fputs("usage: kcentral-cli apply FOLDER [--select i,j,...]\n", stderr);
    return 64;
}

// The positions of "--select": listed rows, in the given order; false on any other text.
bool ParsePositions(const QString &text, int count, QList<int> &positions)
{
    for (const QString &part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int position = part.trimmed().toInt(&ok);
        if (!ok || position < 0 || position >= count)
            return false;
        positions.append(position);
    }
    return true;
}

} // namespace

int RunApplyCommand(const CliContext &context)
{
    const QStringList &args = context.args;
    const bool select = args.size() == 3 && args.at(1) == QLatin1String("--select");
    if (args.size() != 1 && !select)
        return Usage();
    CliUpdateFolder folder(context);
    if (const int refused = folder.Open(args.first()))
        return refused;

    QList<int> positions = folder.list.SelectedPositions();
    if (select) {
        positions.clear();
        if (!ParsePositions(args.at(2), folder.manager.Count(), positions)) {
            std::fprintf(stderr, "--select: positions from 0 to %d, separated by commas\n", folder.manager.Count() - 1);
            return 64;
        }
    }
    if (positions.isEmpty()) {
        std::fputs("nothing to apply\n", stderr);
        return 1;
    }

    return folder.ApplyRun(positions);
}
