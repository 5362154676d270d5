#include "CliCommands.h"

#include "CliUpdateFolder.h"
#include "updates/UpdateFileNames.h"

#include <cstdio>

// "scan FOLDER": lists an update folder as the main window would, in apply
// order, one tab-separated line per file: state letter, position, kind
// number, kind name, update date "dd.MM.yyyy" (empty for none), from a zip
// package 1/0, fix index, file name, full path. A folder without update
// files has nothing to do (exit code 3).
namespace {

QString Line(int position, const TNZOKUpdateFile &file, const TUpdateFileRow &row)
{
    const QString date = file.UpdateDate.isNull() ? QString() : file.UpdateDate.toString(QStringLiteral("dd.MM.yyyy"));
    const QStringList fields = {
        row.MustApply,
        QString::number(position),
        QString::number(int(file.Kind)),
        file.KindName(),
        date,
        file.FromZip ? QStringLiteral("1") : QStringLiteral("0"),
        QString::number(file.FixIndex),
        FileNameOf(file.FileName),
        file.FileName,
    };
    return fields.join(QLatin1Char('\t'));
}

} // namespace

int RunScanCommand(const CliContext &context)
{
    CliUpdateFolder folder(context);
    if (const int refused = folder.Open(context.args.first()))
        return refused;
    for (int i = 0; i < folder.manager.Count(); ++i)
        PrintLine(stdout, Line(i, folder.manager.Items(i), folder.list.Rows()[i]));
    return folder.manager.Count() > 0 ? kExitDone : kExitNothingToDo;
}
