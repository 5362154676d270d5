#include "CliUpdateFolder.h"

#include "updates/UpdateFolderListing.h"

#include <QDir>
#include <QFileInfo>

CliUpdateFolder::CliUpdateFolder(const CliContext &context) : session(context), manager(*session.options, session.ui)
{}

CliUpdateFolder::~CliUpdateFolder() = default;

int CliUpdateFolder::Open(const QString &folder)
{
    if (!session.Connect())
        return 2;
    manager.DB = session.db.get();
    // The decoder and the unpacker run in the program folder: a folder as typed would mean another place there.
    manager.ScanDir = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return ListUpdateFolder(manager, list, *session.db, session.ui, false) ? 0 : 1;
}
