/*
 * Decides whether update files are newer than the central database: TLastUpdateDates reads six
 * last-update dates from environment variables, ReferenceDate picks the one for a kind, and
 * GetMustApply and IsAlreadyApplied compare a file's date with it.
 */
#include "UpdateFileStates.h"

#include "NZOKUpdateFile.h"
#include "UpdateFileNames.h"

#include "db/DMBase.h"
#include "db/EnvVarNames.h"

#include <algorithm>

TLastUpdateDates TLastUpdateDates::Read(TDMBase &db)
{
    const QDate byDefault = TDMBase::EnvTextToDate(EnvVar::DefaultDate);
    TLastUpdateDates dates;
    dates.drugs = db.GetEnvVarDate(EnvVar::NZOKLastUpdateDrugs, byDefault);
    dates.drugDisease = db.GetEnvVarDate(EnvVar::NZOKLastUpdateDrugDisease, byDefault);
    dates.disease = db.GetEnvVarDate(EnvVar::NZOKLastUpdateDisease, byDefault);
    dates.drugPrescription = db.GetEnvVarDate(EnvVar::NZOKLastUpdateDrugPrescription, byDefault);
    dates.drugAge = db.GetEnvVarDate(EnvVar::NZOKLastUpdateDrugAge, byDefault);
    dates.stickers = db.GetEnvVarDate(EnvVar::NZOKLastUpdateStickers, byDefault);
    return dates;
}

QDate TLastUpdateDates::ReferenceDate(TNZOKUpdateKind kind, bool firstThreeOnly) const
{
    switch (kind) {
    case ukOldDrugs:
    case ukDrugs:
        return drugs;
    case ukOldDrugDisease:
    case ukDrugDisease:
        return drugDisease;
    case ukOldDiseases:
    case ukDiseases:
        return disease;
    case ukDrugPrescriptionType:
        return drugPrescription;
    case ukDrugPatientAge:
        return drugAge;
    case ukSuppliers:
        return stickers;
    // Fix packages, insured rights, old suppliers, practices, divisible drugs and undefined kinds
    // fall here.
    default:
        if (firstThreeOnly)
            return std::max({drugs, drugDisease, disease});
        return std::max({drugs, drugDisease, disease, drugPrescription, drugAge, stickers});
    }
}

QString GetMustApply(const TLastUpdateDates &dates, const TNZOKUpdateFile &file)
{
    const QDate reference = dates.ReferenceDate(file.Kind);
    // A fix package dated on the reference date itself counts as newer, any other file only when
    // strictly later; since IsFixApplied returns true, a fix package still ends as "O" or "D".
    bool newer = file.Kind == ukFixPackage ? file.UpdateDate >= reference : file.UpdateDate > reference;
    if (newer && file.Kind == ukFixPackage && IsFixApplied(file.FixIndex))
        newer = false;
    if (newer)
        return file.FromZip ? QStringLiteral("Z") : QStringLiteral("N");
    return file.FromZip ? QStringLiteral("D") : QStringLiteral("O");
}

bool IsToApply(const QString &mustApply)
{
    return mustApply == QLatin1String("N") || mustApply == QLatin1String("Z");
}

bool IsAlreadyApplied(TDMBase &db, const QString &fileName, int fixIndex, const QDate &date)
{
    // The single-file rules apply here, so only ".FXC" names count as fix packages.
    const TNZOKUpdateKind kind = ClassifySingleFile(fileName);
    const QDate reference = TLastUpdateDates::Read(db).ReferenceDate(kind, true);
    if (kind == ukFixPackage)
        return date >= reference ? IsFixApplied(fixIndex) : true;
    return date <= reference;
}
