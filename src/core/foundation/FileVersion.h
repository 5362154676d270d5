#pragma once

#include <QString>
#include <QtGlobal>

// The version of an executable file, read from its version record: the
// record of a Windows version resource ("VS_VERSION_INFO" with its fixed
// file information), which this program's own executable also carries
// (ProgramVersion.h).
class TFileVersion
{
public:
    // True when `fileName` holds a version record. The four numbers come from
    // the file version (major and minor from its high double word, release
    // and build from its low one); Version is "major.minor.release". On false
    // every field is cleared.
    bool ReadVersion(const QString &fileName);

    quint16 Major = 0;
    quint16 Minor = 0;
    quint16 Release = 0;
    quint16 Build = 0;
    QString Version;
};
