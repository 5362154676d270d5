#include "CliUpdateFolder.h"

#include "updates/UpdateFolderListing.h"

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
