/*
 * Maps each update kind to what the engine does with its file: the copy's name, whether the
 * old-format decoder makes the copy, a message shown instead of any work, and the variable that
 * holds the last-update date. KindActualization reads the kind's entry from a fixed table.
 * NotifyName turns a last-update variable into the notification name of its table.
 */
#include "ActualizationKinds.h"

#include "db/EnvVarNames.h"
#include "foundation/Errors.h"

#include <array>

namespace {

const std::array<TKindActualization, kNZOKUpdateKindCount> &Kinds()
{
    // Built once, on the first call. The entry at position n belongs to the kind whose value is n,
    // so the entries must follow the enum's order. For example, kind 1 copies ADRUGDIS.txt, and
    // kind 9 copies ANEWDRUG.txt and keeps its date in NZOKLastUpdateDrugs.
    static const std::array<TKindActualization, kNZOKUpdateKindCount> kinds = {{
        {QStringLiteral("ADRUG.txt"), true,
         QStringLiteral("Старият вариант на актуализация на лекарствата не се поддържа!"), {}},
        {QStringLiteral("ADRUGDIS.txt"), true, {}, EnvVar::NZOKLastUpdateDrugDisease},
        {QStringLiteral("ADISEASE.txt"), true, {}, {}},
        {QStringLiteral("ASUPPLIER.txt"), true,
         QStringLiteral("Старият вариант на актуализация на ном. на доставчиците!"), {}},
        {QStringLiteral("AHEREGNUM.txt"), true, QStringLiteral("Стар вариант на актуализация на практиките!"), {}},
        {QStringLiteral("ADIVISIBLE_DRUGS.txt"), true,
         QStringLiteral("Стар вариант на актуализацията на делимите лекарства не се поддържа!"), {}},
        {{}, false, QStringLiteral("Актуализация на лицата с нарушени здравно осигурителни права!"), {}},
        {{}, false, {}, {}},
        {{}, false, {}, {}},
        {QStringLiteral("ANEWDRUG.txt"), false, {}, EnvVar::NZOKLastUpdateDrugs},
        {QStringLiteral("ANEWDRUGMKB.txt"), false, {}, EnvVar::NZOKLastUpdateDrugDisease},
        {QStringLiteral("ANEWDRUGPRESC.txt"), false, {}, EnvVar::NZOKLastUpdateDrugPrescription},
        {QStringLiteral("ANEWDRUGAGE.txt"), false, {}, EnvVar::NZOKLastUpdateDrugAge},
        {QStringLiteral("ANEWMKB.txt"), false, {}, EnvVar::NZOKLastUpdateDisease},
        {QStringLiteral("ANEWSTICKERS.txt"), false, {}, EnvVar::NZOKLastUpdateStickers},
    }};
    return kinds;
}

} // namespace

const TKindActualization &KindActualization(TNZOKUpdateKind kind)
{
    // A value at or past kNZOKUpdateKindCount raises ERangeError before the table is indexed.
    if (int(kind) >= kNZOKUpdateKindCount)
        throw ERangeError(QStringLiteral("Невалиден вид актуализация %1.").arg(int(kind)));
    return Kinds()[kind];
}

QString NotifyName(const QString &variable)
{
    // This is a linear search over six pairs. ADRUGDIS.txt and ANEWDRUGMKB.txt share
    // NZOKLastUpdateDrugDisease, so both lead to LAST_UPD_D_DIS.
    static const std::pair<QLatin1String, QLatin1String> names[] = {
        {EnvVar::NZOKLastUpdateDrugs, QLatin1String("LAST_UPD_DRUGS")},
        {EnvVar::NZOKLastUpdateDrugDisease, QLatin1String("LAST_UPD_D_DIS")},
        {EnvVar::NZOKLastUpdateDrugPrescription, QLatin1String("LAST_UPD_D_PRE")},
        {EnvVar::NZOKLastUpdateDrugAge, QLatin1String("LAST_UPD_D_AGE")},
        {EnvVar::NZOKLastUpdateDisease, QLatin1String("LAST_UPD_DISEA")},
        {EnvVar::NZOKLastUpdateStickers, QLatin1String("LAST_UPD_STICK")},
    };
    for (const auto &[name, notification] : names)
        if (variable == name)
            return notification;
    // Any other variable, including one that is empty, gives an empty QString.
    return {};
}
