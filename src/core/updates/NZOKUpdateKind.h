#pragma once

#include <QtGlobal>
#include <QString>
#include <QStringList>

// The kind of an NZOK update file. The numbers are fixed: the main window
// compares them with the stored last-update dates and the engine dispatches
// on them. Kinds 0 to 5 are the old variants of the lists, 9 to 14 the
// current, dated ones.
enum TNZOKUpdateKind : quint8 {
    ukOldDrugs = 0,
    ukOldDrugDisease = 1,
    ukOldDiseases = 2,
    ukOldSuppliers = 3,
    ukPractices = 4,
    ukDivisibleDrugs = 5,
    ukInsuredRights = 6,
    ukFixPackage = 7,
    ukUndefined = 8,
    ukDrugs = 9,
    ukDrugDisease = 10,
    ukDrugPrescriptionType = 11,
    ukDrugPatientAge = 12,
    ukDiseases = 13,
    ukSuppliers = 14,
};

inline constexpr int kNZOKUpdateKindCount = 15;

// The display name of `kind` (some kinds share one); a number outside 0..14
// raises ERangeError.
QString UpdateKindName(int kind);

// The name prefixes after which the date of a file of `kind` is written, in
// the order they are tried; empty for kinds whose names carry no such date.
const QStringList &UpdateKindDatePrefixes(int kind);
