#include "CliCommands.h"

#include "CliSession.h"
#include "updates/NZOKFilesManager.h"
#include "updates/UpdateFileNames.h"

#include <QLocale>

#include <cstdio>

// "scan FOLDER": lists an update folder as the main window would, in apply
// order, one tab-separated line per file: position, kind number, kind name,
// update date "dd.MM.yyyy" (empty for none), from a zip package 1/0, fix
// index, file name, full path.
namespace {

QString Line(int position, const TNZOKUpdateFile &file)
{
    const QString date =
        file.UpdateDate.isNull() ? QString() : QLocale::c().toString(file.UpdateDate, QStringLiteral("dd.MM.yyyy"));
    const QStringList fields = {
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
    if (context.args.size() != 1) {
        std::fputs("usage: kcentral-cli scan FOLDER\n", stderr);
        return 64;
    }
    CliSession session(context);
    TNZOKFilesManager manager(*session.options, session.ui);
    manager.ScanDir = context.args.first();
    manager.Scan(false);
    for (int i = 0; i < manager.Count(); ++i)
        std::fputs((Line(i, manager.Items(i)) + QLatin1Char('\n')).toUtf8().constData(), stdout);
    return manager.Count() > 0 ? 0 : 1;
}
