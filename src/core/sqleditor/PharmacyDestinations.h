#pragma once

#include <QList>
#include <QString>

class TDMBase;

// A destination of a system operation: every pharmacy (key 0) or one of them.
struct TPharmacyDestination
{
    QString Name;
    int Key = 0;
};

// "Всички" with the key 0, then every pharmacy (ID > 0) by its ID.
QList<TPharmacyDestination> ReadPharmacyDestinations(TDMBase &db);

// True when `key` is one of `destinations`.
bool HasDestination(const QList<TPharmacyDestination> &destinations, int key);
