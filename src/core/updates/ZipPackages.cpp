// Opening the zip packages of a scan: the packages and the unpacker are
// copied into a fresh unzip folder, the unpacker extracts every package
// there, and the extracted update files join the list behind the plain ones.
#include "ZipPackages.h"

#include "CommandLineText.h"
#include "NZOKFilesManager.h"
#include "UpdateFileNames.h"
#include "UpdateFileSearch.h"

#include "foundation/FileUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ProcessUtils.h"
#include "foundation/ServicesData.h"
#include "foundation/TempFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

const QString kSender = QStringLiteral("TNZOKFilesManager");

bool IsPackage(const QString &path)
{
    return FileExtensionOf(path).compare(QLatin1String(".ZIP"), Qt::CaseInsensitive) == 0;
}

// Copies `source` to `target`, replacing a file of that name.
bool ReplaceCopy(const QString &source, const QString &target)
{
    ForceDeleteFile(target);
    return QFile::copy(source, target);
}

// Runs the unpacker copied into `unzipDir`; false, with a warning for the
// operator, when it is missing or cannot be started.
bool RunUnpacker(const QString &appDir, const QString &unzipDir, IOperatorInterface &ui)
{
    const QString unpacker = IncludeTrailingBackslash(appDir) + kUnpackerProgram;
    const QString copy = unzipDir + kUnpackerProgram;
    int code = -1;
    if (QFileInfo(unpacker).isFile() && ReplaceCopy(unpacker, copy))
        code = RunAndWait(UnpackerCommandLine(copy), false, unzipDir);
    if (code == -1) {
        const QString text = QStringLiteral("Програмата за разархивиране %1 липсва или не може да бъде стартирана. "
                                            "Zip пакетите в директорията не са отворени.")
                                 .arg(unpacker);
        LogMessage(kSender, text);
        ShowWarning(ui, text);
        return false;
    }
    if (code != 0) // a package that cannot be extracted simply yields no files
        LogMessage(kSender, QStringLiteral("Разархивирането в %1 завърши с код %2.").arg(unzipDir).arg(code));
    return true;
}

} // namespace

QString UnpackerCommandLine(const QString &program)
{
    return QuoteCommandArgument(program) + QStringLiteral(" e -tzip -y -ssc- *.zip");
}

void TNZOKFilesManager::ExpandZipPackages(QStringList &found)
{
    const QString unzipDir = CreateTimeStampFolder(GetTempFolder(QString()), QStringLiteral("nu_"));
    AddTempDir(unzipDir);

    QStringList packages;
    for (const QString &path : found)
        if (IsPackage(path))
            packages.append(path);
    if (packages.isEmpty())
        return; // nothing to extract: the unpacker would find no package

    for (const QString &package : packages)
        ReplaceCopy(package, unzipDir + FileNameOf(package)); // an uncopied package yields no files
    if (RunUnpacker(m_appDir, unzipDir, m_ui)) {
        QSet<QString> names;
        for (const QString &path : found)
            names.insert(FileNameKey(path));
        for (const QString &path : FindUpdateFiles(unzipDir, false, true)) {
            // A link stored in a package is no update file; a plain file of
            // the scanned folder wins over an extracted one of the same name.
            if (QFileInfo(path).isSymLink() || names.contains(FileNameKey(path)))
                continue;
            names.insert(FileNameKey(path));
            found.append(kZipMarker + path);
        }
    }
    found.removeIf(IsPackage);
}
