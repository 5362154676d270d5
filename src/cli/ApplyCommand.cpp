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
// 1 when it stopped with an error or refused the selection, 3 when the
// folder has nothing new.
namespace {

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
    const bool force = context.Has(QStringLiteral("--force"));
    const bool select = context.Has(QStringLiteral("--select"));
    CliRunOptions runOptions;
    if (!runOptions.Take(context))
        return WrongUse(context, QStringLiteral("--format: text или json."));
    CliContext sessionContext = context;
    sessionContext.operatorToErrors = runOptions.json;
    sessionContext.force = force;
    CliUpdateFolder folder(sessionContext);
    if (const int refused = folder.Open(context.args.first()))
        return refused;

    QList<int> positions = folder.list.SelectedPositions();
    if (select) {
        positions.clear();
        if (!ParsePositions(context.Value(QStringLiteral("--select")), folder.manager.Count(), positions)) {
            const QString range = folder.manager.Count() > 0
                                      ? QStringLiteral("позиции от 0 до %1, разделени със запетаи")
                                            .arg(folder.manager.Count() - 1)
                                      : QStringLiteral("папката няма файлове за актуализация");
            return WrongUse(context, QStringLiteral("--select: ") + range + QLatin1Char('.'));
        }
        for (int position : positions)
            if (const QString refusal = RefusalOf(folder, position, force); !refusal.isEmpty()) {
                PrintLine(stderr, refusal);
                return kExitFailed;
            }
    }
    if (positions.isEmpty()) {
        PrintLine(stderr, QStringLiteral("Няма нови файлове за прилагане."));
        return kExitNothingToDo;
    }

    return folder.ApplyRun(positions, runOptions);
}
