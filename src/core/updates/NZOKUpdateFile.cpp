/*
 * Fills one update entry from its path: strips the zip marker, classifies the name and reads the
 * date.
 */
#include "NZOKUpdateFile.h"

#include "UpdateFileNames.h"

void TNZOKUpdateFile::SetFileName(const QString &path, const QString &appDir, IOperatorInterface &ui)
{
    // These are reset first, so an entry filled twice keeps no fix data or zip flag from its
    // earlier path.
    FromZip = false;
    FixIndex = -1;
    Comment.clear();
    QString name = path;
    if (const qsizetype marker = name.indexOf(kZipMarker); marker >= 0) {
        FromZip = true;
        // Everything up to and including the marker is dropped. For example, "!zip]C:/t/a.xml"
        // becomes "C:/t/a.xml".
        name = name.mid(marker + kZipMarker.size());
    }
    FileName = name;
    Kind = ClassifyUpdateFile(name);
    ReadUpdateDate(appDir, ui);
}

QString TNZOKUpdateFile::KindName() const
{
    return UpdateKindName(Kind);
}
