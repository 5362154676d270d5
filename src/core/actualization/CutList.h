#pragma once

#include "updates/NZOKUpdateKind.h"

#include <QString>

#include <optional>

class TDMBase;

// A list that resets a whole table (or the drug list, which deactivates every
// drug first) and brings fewer than half as many records as the table has
// active rows now is most likely cut short: applied, it would empty that
// table in every pharmacy. Such a list is held until the operator confirms it.

// The size of a resetting list against its central table.
struct TListSize
{
    QString table;          // the table the list resets, as the operator reads it
    qsizetype records = 0;  // records of the list
    qint64 activeRows = 0;  // active rows of the central table now

    // A first list into an empty table is never held.
    bool IsCut() const { return activeRows > 0 && qint64(records) * 2 < activeRows; }
    bool operator==(const TListSize &) const = default;
};

// The table a list of `kind` resets, with its active rows counted now on
// `db`; nullopt for a kind that resets none.
std::optional<TListSize> ResetTableSize(TDMBase &db, TNZOKUpdateKind kind);

// The records of the list file `path` of `kind` (as the record loop counts
// them); -1 when the file cannot be read as such a list.
qsizetype CountListRecords(TNZOKUpdateKind kind, const QString &path);

// The operator's question about a cut list, and the refusal when it is not confirmed.
QString CutListQuestion(const TListSize &size);
QString CutListRefusal(const TListSize &size);
