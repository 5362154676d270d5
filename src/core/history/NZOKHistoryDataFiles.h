#pragma once

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

class TDMBase;

// One history data file of the update server's list: its period and its
// name relative to the server's history folder (also its local name).
class TNZOKHistoryDataFile
{
public:
    QDateTime StartDate = QDateTime::currentDateTime();
    QDateTime EndDate = QDateTime::currentDateTime();
    QString URL;
};

// The update server's history list in its order; owns its entries.
class TNZOKHistoryDataFiles
{
public:
    // A new entry appended at the end.
    TNZOKHistoryDataFile *Add();
    TNZOKHistoryDataFile *Items(int i) const;
    int Count() const;
    // Frees the entry at `i`; the entries after it move down by one.
    void Delete(int i);

private:
    std::vector<std::unique_ptr<TNZOKHistoryDataFile>> m_items;
};

// The entries of a list text: "update_files" holding one "update_file" per
// data file with "update_start_date", "update_end_date" ("DD.MM.YYYY") and
// "url". An entry is found only by its lower-case opening tag. A date that
// cannot be read raises EConvertError.
std::unique_ptr<TNZOKHistoryDataFiles> FillNZOKHistDataFileListFromXML(const QString &text);

// Removes the entries whose period NHIF_PERIOD_CENTRAL already lists; the
// others keep their order. Database errors pass to the caller.
void ClearAlreadyAppliedUpdates(TDMBase &db, TNZOKHistoryDataFiles &files);
