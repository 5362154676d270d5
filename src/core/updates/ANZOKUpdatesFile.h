#pragma once

#include <QDate>
#include <QString>

#include <memory>
#include <vector>

// One entry of the update server's catalogue "ANZOKUPDATES.XML".
class TNZOKUpdateFileInfo
{
public:
    // Fills the entry from the text of one update_file element: the child
    // elements file_name, url, fix_index, comment and update_date, in any
    // order; a missing one gives an empty value. Raises EConvertError, and
    // leaves the entry as it was, when fix_index is missing or no integer or
    // update_date is given but no "DD.MM.YYYY" date.
    void ReadFrom(const QString &elementText);

    QString Url;          // the file's name on the server: the url's part after its last "/"
    QString FileName;     // the update file's name; its kind comes from it
    int FixIndex = -1;
    QString Comment;
    QDate UpdateDate;     // null when not given
};

// The part of a catalogue url after its last "/" (the whole text when it has none).
QString UrlFileName(const QString &url);

// The update server's catalogue: its entries in catalogue order.
class TANZOKUpdatesFile
{
public:
    // Reads the Windows-1251 text `fileName`: an optional header line
    // "<?xml version=1.0 encoding=win1251>" (dropped only when it is the
    // first line), then update_file elements; text between them is ignored.
    // True when the whole file was read. Any error (an unreadable file, an
    // entry refused by ReadFrom) ends the load with false; the entries read
    // before it stay, the faulty one is not added.
    bool Load(const QString &fileName);

    int Count() const { return int(m_entries.size()); }
    // Raise ERangeError for an index outside 0..Count()-1.
    TNZOKUpdateFileInfo &Item(int index);
    void Delete(int index);
    // Removes every entry and forgets the file name.
    void Clear();
    // A new empty entry appended at the end.
    TNZOKUpdateFileInfo &Add();

    const QString &FileName() const { return m_fileName; }

private:
    void CheckIndex(int index) const;

    std::vector<std::unique_ptr<TNZOKUpdateFileInfo>> m_entries;
    QString m_fileName;
};
