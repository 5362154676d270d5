// The compressed file container of the update server: whatever the bytes, the
// entries land as plain files in the target folder and nowhere else.
#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "foundation/Container.h"
#include "foundation/Errors.h"

#include <QDir>
#include <QFileInfo>

KC_FUZZ_TARGET(Container)
{
    const QString root = FuzzFolder() + QStringLiteral("/container");
    const QString target = root + QStringLiteral("/target/");
    QDir(root).removeRecursively();
    QDir().mkpath(target);
    const QString container = root + QStringLiteral("/input.bin");
    {
        QFile file(container);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(FuzzBytes(data, size));
    }
    try {
        ExtractContainer(container, target);
    } catch (const EKCentralError &) {
        // refused: what was extracted before the fault may stay, in the target folder
    }
    const QStringList beside = QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    FuzzCheck(beside == QStringList({QStringLiteral("input.bin"), QStringLiteral("target")}),
              "an entry was written outside the target folder: " + Utf8(beside.join(QLatin1Char(' '))));
    const QFileInfoList entries =
        QDir(target).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries)
        FuzzCheck(entry.isFile() && !entry.isSymLink(), "the target folder holds a non-file: " + Utf8(entry.fileName()));
    return 0;
}
