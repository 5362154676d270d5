#pragma once

#include "NZOKUpdateKind.h"

#include <QDate>
#include <QLatin1String>
#include <QString>

class IOperatorInterface;

// Put in front of the path of a file taken out of a zip package.
inline constexpr QLatin1String kZipMarker("!zip]");

// One file of an update folder: its path, kind and update date. Filled once
// by SetFileName, then only copied.
class TNZOKUpdateFile
{
public:
    // Classifies `path` and reads its update date. A path that starts with
    // the zip marker is a file taken out of a package: the marker is removed
    // and FromZip set. Old-variant lists are decoded with the decoder of
    // `appDir` into that folder; a date-named file whose name is not
    // DDMMYYYY.EXT shows "Невалидно име на актуализационен файл!" on `ui`
    // and keeps no date. Read errors (decoder failure, an unreadable file, a
    // text that is no date or number) raise their EKCentralError.
    void SetFileName(const QString &path, const QString &appDir, IOperatorInterface &ui);

    void Assign(const TNZOKUpdateFile &other) { *this = other; }

    // The display name of Kind.
    QString KindName() const;

    QString FileName;              // full path, without the zip marker
    TNZOKUpdateKind Kind = ukUndefined;
    QDate UpdateDate = QDate::currentDate(); // a null date: the file gives none
    bool FromZip = false;
    qint32 FixIndex = -1;          // "fix_index" of a fix package, -1 for other files
    QString Comment;               // "comment" of a fix package

private:
    void ReadUpdateDate(const QString &appDir, IOperatorInterface &ui);
    void ReadFixPackage();
};
