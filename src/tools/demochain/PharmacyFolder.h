#pragma once

#include "PharmacyRows.h"
#include "pharmacy/FirebirdDatabase.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>

class TDMBase;

// The folder of the demo pharmacies' Firebird databases, one file per
// pharmacy named by its ID ("1.fdb", "2.fdb", ...). A missing database is made
// on first use from the pharmacy schema and seeded with what the central
// database holds at that moment.
//
// Before a request touches the pharmacies their files are copied into the
// folder ".undo" with the request's number beside them; a failed request puts
// them back, so a request reaches either every pharmacy or none.
class TPharmacyFolder
{
public:
    TPharmacyFolder(TDMBase &central, QString folder);
    ~TPharmacyFolder();

    const QString &Folder() const { return m_folder; }
    QString FileName(int pharmacy) const;

    // The database of `pharmacy`, made and seeded when it does not exist yet.
    // Raises EKCentralError when Firebird refuses.
    const TFirebirdDatabase &Database(int pharmacy);
    // The tables and columns of `pharmacy`'s database.
    const TPharmacySchema &Schema(int pharmacy);

    // Keeps copies of the databases of `pharmacies` before `request` changes them.
    void Keep(int request, const QList<int> &pharmacies);
    // Puts the kept copies back (the request failed).
    void Restore();
    // Drops the kept copies (the request went through).
    void Discard();
    // After an interruption: copies left by a request that was not marked
    // processed are put back, those of a processed request dropped.
    void RecoverInterrupted();

private:
    QString UndoFolder() const;
    const TPharmacySchema &Schema(int pharmacy, const TFirebirdDatabase &database);
    void Seed(const TFirebirdDatabase &database, const TPharmacySchema &schema);

    TDMBase &m_central;
    QString m_folder;
    std::map<int, std::unique_ptr<TFirebirdDatabase>> m_databases;
    std::map<int, TPharmacySchema> m_schemas;
};

// The pharmacy schema (db/pharmacy-firebird.sql) the program carries.
QByteArray PharmacySchemaScript();
