#include "CliCommands.h"

#include "CliSummary.h"
#include "CliUpdateFolder.h"
#include "foundation/Errors.h"

#include <cstdio>

// "apply FOLDER [--select i,j,...] [--force]": lists FOLDER as the main
// window does (refused while system-operation requests are pending) and
// applies every row marked "N" or "Z", or the given positions in the given
// order, through the apply run. Like the window, the console never applies a
// fix package of a folder (a package has no date check: "apply-file" takes a
// ".FXC"), and a selected row marked "O" or "D" is refused unless "--force"
// is given; so is a list that would cut its table (CutList.h). Each line of the process log is printed as it is written; the
// folder is then listed again, silently. Exit code 0 when the run succeeded,
// 1 when it stopped with an error or refused the selection.
namespace {

int Usage()
{
    std::fputs("usage: kcentral-cli apply FOLDER [--select i,j,...] [--force] [--dry-run] [--format text|json]\n",
               stderr);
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

void PrintError(const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stderr);
}

// Why the row at `position` may not be applied from the list; empty when it may.
QString RefusalOf(const CliUpdateFolder &folder, int position, bool force)
{
    const TUpdateFileRow &row = folder.list.Rows().at(position);
    if (folder.manager.Items(position).Kind == ukFixPackage)
        return QStringLiteral("Ред %1 (%2) е добавка: добавките не се прилагат от списъка. Приложете файла с "
                              "„apply-file“ като .FXC.")
            .arg(position)
            .arg(row.FileName);
    const bool applied = row.MustApply == QLatin1String("O") || row.MustApply == QLatin1String("D");
    if (applied && !force)
        return QStringLiteral("Ред %1 (%2) е отбелязан „%3“: файлът не е по-нов от данните в базата. Добавете "
                              "„--force“, за да бъде приложен въпреки това.")
            .arg(position)
            .arg(row.FileName, row.MustApply);
    return {};
}

} // namespace

int RunApplyCommand(const CliContext &context)
{
    QStringList args = context.args;
    const bool force = args.removeAll(QStringLiteral("--force")) > 0;
    CliRunOptions runOptions;
    if (!runOptions.Take(args))
        return Usage();
    const bool select = args.size() == 3 && args.at(1) == QLatin1String("--select");
    if (args.size() != 1 && !select)
        return Usage();
    CliContext sessionContext = context;
    sessionContext.operatorToErrors = runOptions.json;
    sessionContext.force = force;
    CliUpdateFolder folder(sessionContext);
    if (const int refused = folder.Open(args.first()))
        return refused;

    QList<int> positions = folder.list.SelectedPositions();
    if (select) {
        positions.clear();
        if (!ParsePositions(args.at(2), folder.manager.Count(), positions)) {
            std::fprintf(stderr, "--select: positions from 0 to %d, separated by commas\n", folder.manager.Count() - 1);
            return 64;
        }
        for (int position : positions)
            if (const QString refusal = RefusalOf(folder, position, force); !refusal.isEmpty()) {
                PrintError(refusal);
                return 1;
            }
    }
    if (positions.isEmpty()) {
        std::fputs("nothing to apply\n", stderr);
        return 1;
    }

    return folder.ApplyRun(positions, runOptions);
}
