/*
 * Builds the destination list from the PHARMACY table and checks keys against such a list, so a
 * list from ReadPharmacyDestinations always contains key 0.
 */
#include "PharmacyDestinations.h"

#include "db/DMBase.h"

#include <algorithm>

QList<TPharmacyDestination> ReadPharmacyDestinations(TDMBase &db)
{
    QList<TPharmacyDestination> destinations;
    QSqlQuery query = db.OpenQuery(QStringLiteral("SELECT ID, NAME FROM PHARMACY WHERE ID > 0 ORDER BY ID;"));
    while (query.next())
        destinations.append({query.value(1).toString(), query.value(0).toInt()});
    // Prepended after the loop, so the key-0 entry comes before the rows ordered by ID.
    destinations.prepend({QStringLiteral("Всички"), 0});
    return destinations;
}

bool HasDestination(const QList<TPharmacyDestination> &destinations, int key)
{
    return std::any_of(destinations.begin(), destinations.end(),
                       [key](const TPharmacyDestination &destination) { return destination.Key == key; });
}
