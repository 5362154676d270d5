#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// An INI file read and extended the way the Windows profile functions do it:
// section and key names compared without regard to case, the first key of a
// name wins, values taken raw (trimmed, one pair of enclosing quotes dropped,
// no escapes, no lists), the file in Windows-1251. Adding keys never rewrites
// what the file already holds: the new lines are inserted after the last line
// of the section, and a file that lacks no key is not touched at all.
class TProfileFile
{
public:
    explicit TProfileFile(QString fileName);

    const QString &FileName() const { return m_fileName; }

    std::optional<QString> ReadValue(const QString &section, const QString &key) const;
    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    // A value that is not a whole decimal number of the 32-bit range gives the default.
    qint64 ReadInteger(const QString &section, const QString &key, qint64 defaultValue) const;
    bool KeyExists(const QString &section, const QString &key) const;

    // Writes the pairs whose key is missing from `section`, in the given order;
    // answers how many were written. Throws EKCentralError when the file
    // cannot be written (the old file then stays as it was).
    int AddMissingKeys(const QString &section, const QList<QPair<QString, QString>> &keyValues);

    // Decimal integer in the form the profile functions accept: optional sign,
    // digits, within 32 bits; surrounding blanks already trimmed.
    static std::optional<qint64> ParseInteger(const QString &text);

private:
    void Load();

    QString m_fileName;
    QByteArray m_bytes;
};
