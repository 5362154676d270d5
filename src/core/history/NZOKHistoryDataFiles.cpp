/*
 * Keeps the entries of the server's history list, each with its period and URL, and drops those
 * whose period is already recorded. Items are held through unique_ptr, so the raw pointers from
 * Add and Items stay valid as the vector grows, until Delete removes that item.
 */
#include "NZOKHistoryDataFiles.h"

#include "HistoryPeriods.h"
#include "foundation/Errors.h"
#include "foundation/XmlTags.h"

TNZOKHistoryDataFile *TNZOKHistoryDataFiles::Add()
{
    m_items.push_back(std::make_unique<TNZOKHistoryDataFile>());
    return m_items.back().get();
}

TNZOKHistoryDataFile *TNZOKHistoryDataFiles::Items(int i) const
{
    if (i < 0 || i >= Count())
        throw ERangeError(QStringLiteral("Индексът на списъка е извън границите (%1)").arg(i));
    return m_items[static_cast<size_t>(i)].get();
}

int TNZOKHistoryDataFiles::Count() const
{
    return static_cast<int>(m_items.size());
}

void TNZOKHistoryDataFiles::Delete(int i)
{
    // Called only for its range check: a bad index raises ERangeError before erase.
    Items(i);
    m_items.erase(m_items.begin() + i);
}

std::unique_ptr<TNZOKHistoryDataFiles> FillNZOKHistDataFileListFromXML(const QString &text)
{
    auto files = std::make_unique<TNZOKHistoryDataFiles>();
    const QString entryTag = QStringLiteral("update_file");
    QString rest = GetTagValue(text, QStringLiteral("update_files"));
    // Each pass reads the first remaining entry, and TextAfterElement then drops it, so the
    // entries come out in list order.
    while (rest.contains(QStringLiteral("<update_file>"))) {
        const QString entry = GetTagValue(rest, entryTag);
        TNZOKHistoryDataFile *file = files->Add();
        file->StartDate = XMLStrToDate(GetTagValue(entry, QStringLiteral("update_start_date"))).startOfDay();
        file->EndDate = XMLStrToDate(GetTagValue(entry, QStringLiteral("update_end_date"))).startOfDay();
        file->URL = GetTagValue(entry, QStringLiteral("url"));
        rest = TextAfterElement(rest, entryTag);
    }
    return files;
}

void ClearAlreadyAppliedUpdates(TDMBase &db, TNZOKHistoryDataFiles &files)
{
    int i = 0;
    while (i < files.Count()) {
        const TNZOKHistoryDataFile *file = files.Items(i);
        // i advances only when the entry is kept, since Delete shifts the next entry down to i.
        if (PeriodExists(db, file->StartDate.date(), file->EndDate.date()))
            files.Delete(i);
        else
            ++i;
    }
}
