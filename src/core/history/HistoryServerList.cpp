#include "HistoryServerList.h"

#include "foundation/Container.h"
#include "foundation/Cp1251.h"
#include "foundation/Errors.h"
#include "foundation/FileUtils.h"
#include "updates/UpdateServerBase.h"

#include <QFile>
#include <QFileInfo>

QString HistoryServerFolder(TDMBase &db)
{
    return GetUpdateServerBase(db) + QStringLiteral("/nzok_updates/nhist/");
}

std::unique_ptr<TNZOKHistoryDataFiles> ReadHistoryList(const QString &listFile)
{
    const QFileInfo container(listFile);
    const QString folder = IncludeTrailingBackslash(container.absolutePath());
    const QString textFile = folder + container.completeBaseName() + QStringLiteral(".xml");
    ForceDeleteFile(textFile);
    // Only the list text reaches the folder: an entry named like a file of
    // the program (its configuration, its decoder) never replaces it.
    QFile file(textFile);
    if (!ExtractContainerEntry(listFile, QFileInfo(textFile).fileName(), textFile) || !file.open(QIODevice::ReadOnly))
        throw EKCentralError(QStringLiteral("Файлът %1 не съдържа %2!").arg(listFile, QFileInfo(textFile).fileName()));
    const QString text = Cp1251::decode(file.readAll());
    file.close();
    ForceDeleteFile(textFile);
    return FillNZOKHistDataFileListFromXML(text);
}
