/*
 * Maps update kinds to the operator's display names and to the file-name prefixes that come before
 * a file's date.
 */
#include "NZOKUpdateKind.h"

#include "foundation/Errors.h"

#include <array>

QString UpdateKindName(int kind)
{
    // The position in the array equals the enum value, so the old and current variants of a list
    // share a name (0 and 9 are both "ном. лекарства"). The array must keep kNZOKUpdateKindCount
    // entries in enum order.
    static const std::array<QString, kNZOKUpdateKindCount> names = {
        QStringLiteral("ном. лекарства"),
        QStringLiteral("връзки лекарство-заболяване"),
        QStringLiteral("ном. заболявания"),
        QStringLiteral("ном. доставчици"),
        QStringLiteral("ном. лекарски практики"),
        QStringLiteral("ном. делими лекарства"),
        QStringLiteral("лица с нар. зоп"),
        QStringLiteral("добавка от екипа на Корвел Зенит 2"),
        QStringLiteral("неопределен"),
        QStringLiteral("ном. лекарства"),
        QStringLiteral("връзки лекарство-заболяване"),
        QStringLiteral("връзки лекарство-тип рецепта"),
        QStringLiteral("връзки лекарство-възраст на пациента"),
        QStringLiteral("ном. заболявания"),
        QStringLiteral("ном. доставчици"),
    };
    // The check runs before indexing the array, so any int outside 0..14 raises instead of reading
    // past the array.
    if (kind < 0 || kind >= kNZOKUpdateKindCount)
        throw ERangeError(QStringLiteral("Непознат вид актуализационен файл: %1.").arg(kind));
    return names[size_t(kind)];
}

const QStringList &UpdateKindDatePrefixes(int kind)
{
    static const QStringList drugs = {QStringLiteral("DRUGS-")};
    // Lists with two entries accept both spellings of the prefix, and they are tried in the order
    // given here.
    static const QStringList drugDisease = {QStringLiteral("DRUG-MKB-"), QStringLiteral("DRUGS-MKB-")};
    static const QStringList diseases = {QStringLiteral("MKBPHARM-")};
    static const QStringList suppliers = {QStringLiteral("STIKERS-"), QStringLiteral("STICKERS-")};
    static const QStringList prescription = {QStringLiteral("DRUG-PRESC-"), QStringLiteral("DRUGS-PRESC-")};
    static const QStringList age = {QStringLiteral("DRUGS-AGE-"), QStringLiteral("DRUG-AGE-")};
    static const QStringList none;
    // The old and current variants of a list share their prefixes. Practices, divisible drugs,
    // insured rights, fix packages and undefined files fall to the empty list.
    switch (kind) {
    case ukOldDrugs:
    case ukDrugs:
        return drugs;
    case ukOldDrugDisease:
    case ukDrugDisease:
        return drugDisease;
    case ukOldDiseases:
    case ukDiseases:
        return diseases;
    case ukOldSuppliers:
    case ukSuppliers:
        return suppliers;
    case ukDrugPrescriptionType:
        return prescription;
    case ukDrugPatientAge:
        return age;
    default:
        return none;
    }
}
