#pragma once

#include "NZOKUpdateKind.h"

#include <QDate>
#include <QString>

class TDMBase;
class TNZOKUpdateFile;

// Whether an update file is newer than what the central database has: the
// six last-update dates of the central environment variables decide.
struct TLastUpdateDates
{
    QDate drugs, drugDisease, disease, drugPrescription, drugAge, stickers;

    // Reads the six dates; a missing variable is stored with "01.06.2009".
    static TLastUpdateDates Read(TDMBase &db);

    // The date a file of `kind` is compared with. Kinds without a date of
    // their own use the latest of all six, or with `firstThreeOnly` the
    // latest of the drug, drug-disease and disease dates.
    QDate ReferenceDate(TNZOKUpdateKind kind, bool firstThreeOnly = false) const;
};

// The state letter of a listed file: "N" newer, "Z" newer out of a zip
// package, "O" not newer, "D" not newer out of a zip package. Fix packages
// are recorded as applied by the chain, so they are never newer.
QString GetMustApply(const TLastUpdateDates &dates, const TNZOKUpdateFile &file);

// A state letter the apply action selects ("N" or "Z").
bool IsToApply(const QString &mustApply);

// Whether the update of a catalogue entry (its file name, fix index and
// date) is already in the central database.
bool IsAlreadyApplied(TDMBase &db, const QString &fileName, int fixIndex, const QDate &date);

// Fix packages are applied by the chain together with their request: the
// system counts every one as applied.
inline bool IsFixApplied(int /*fixIndex*/) { return true; }
