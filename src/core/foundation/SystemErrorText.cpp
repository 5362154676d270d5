/*
 * Translates a system error text by comparing it with the text qt_error_string gives for each
 * errno code in a fixed table.
 */
#include "SystemErrorText.h"

#include <cerrno>
#include <utility>

QString BulgarianSystemError(const QString &systemText)
{
    static const std::pair<int, const char *> kTexts[] = {
        {ENOENT, "няма такъв файл или папка"},
        {EACCES, "нямате права за достъп"},
        {EPERM, "операцията не е позволена"},
        {EISDIR, "това е папка"},
        {ENOTDIR, "част от пътя не е папка"},
        {ENOSPC, "няма свободно място на диска"},
        {EROFS, "файловата система е само за четене"},
        {EEXIST, "файлът вече съществува"},
        {ENAMETOOLONG, "името е твърде дълго"},
        {EMFILE, "отворени са твърде много файлове"},
        {EIO, "входно-изходна грешка"},
        {EBUSY, "файлът е зает"},
    };
    // Only a whole-text match is translated. A reason with anything added, such as a file name, is
    // returned unchanged.
    for (const auto &[code, text] : kTexts)
        if (systemText == qt_error_string(code))
            return QString::fromUtf8(text);
    return systemText;
}
