#include "CliUpdateFolder.h"

#include "foundation/Errors.h"
#include "foundation/ProcessLog.h"
#include "updates/UpdateFolderListing.h"

#include <cstdio>

namespace {

class ConsoleProcessLog : public IProcessLog
{
public:
    void AddLine(const QString &text) override
    {
        QString line = text;
        line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
        std::fflush(stdout);
    }
};

} // namespace

CliUpdateFolder::CliUpdateFolder(const CliContext &context) : session(context), manager(*session.options, session.ui)
{}

CliUpdateFolder::~CliUpdateFolder() = default;

int CliUpdateFolder::Open(const QString &folder)
{
    if (!session.Connect())
        return 2;
    manager.DB = session.db.get();
    manager.ScanDir = folder;
    return ListUpdateFolder(manager, list, *session.db, session.ui, false) ? 0 : 1;
}

int CliUpdateFolder::ApplyRun(const QList<int> &positions)
{
    ConsoleProcessLog log;
    bool succeeded = false;
    try {
        succeeded = manager.Apply(positions, log);
    } catch (const EKCentralError &) {
        // the process log ends with the error
    }
    // Also after a failed run: its earlier files must not be offered again.
    ListUpdateFolder(manager, list, *session.db, session.ui, true);
    return succeeded ? 0 : 1;
}
