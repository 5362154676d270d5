#pragma once

#include "CollatedLookup.h"
#include "RecordFile.h"
#include "updates/NZOKUpdateKind.h"

#include <QDate>
#include <QString>
#include <QStringList>

class IOperatorInterface;
class TDMBase;
class TOptions;

// Applies NZOK update files to the whole chain. Changes become statement
// pairs (one for the pharmacies' databases, one for the central database)
// that are raised in batches of at most 301 as system-operation requests.
// One engine serves one apply run, one file at a time; statements still
// queued when it is destroyed are dropped.
class TActualizationNZOK
{
public:
    TActualizationNZOK(TDMBase &db, const TOptions &options, IOperatorInterface &ui);
    TActualizationNZOK(const TActualizationNZOK &) = delete;
    TActualizationNZOK &operator=(const TActualizationNZOK &) = delete;

    // Applies the existing file `fileName` of `kind`: copies or decodes it
    // into the program folder, refuses a dated list that is not newer than
    // the stored last update, and runs the kind's work. Errors raise
    // EKCentralError with the operator's message.
    void ApplyFile(TNZOKUpdateKind kind, const QString &fileName);

    // Appends a statement pair; an empty `central` means the pharmacy
    // statement serves the central database too. More than 300 pending
    // pharmacy statements are raised as a request at once.
    void QueueStatement(const QString &pharmacy, const QString &central);
    // Appends a pharmacy statement without a central partner.
    void QueuePharmacyStatement(const QString &pharmacy);
    // Raises the pending statements as one system-operation request.
    void FlushStatements();
    // Flushes when `flush` is set, then drops whatever is pending.
    void ResetStatements(bool flush);
    // Queues the new last-update date `date` of `variable` and the table's
    // notification, then flushes: the central value changes when the chain
    // processes the request.
    void StoreLastUpdate(const QString &variable, const QDate &date);
    // Applies a fix package: the whole package is one pharmacy statement, its
    // ".my" companion the central one; its "kzq_command" may add a statement.
    // The package is recorded in NZOK_UPDATE_FIX once its request is raised.
    void ApplyFixPackage(const QString &fileName);

    // Inserts the history period into NHIF_PERIOD_CENTRAL at once, unless it
    // is listed already (HistorySnapshot.cpp).
    void RecordPeriod(const QDate &first, const QDate &last);
    // Each records the half-month period of the file date `date` and queues
    // the pharmacy statements that replace that period's history copy of
    // ARTICLE_NZOK, DRUG_DISEASE or DISEASE; the list procedures take them
    // after their last record and before their final flush.
    void SnapshotArticleNZOK(const QDate &date);
    void SnapshotDrugDisease(const QDate &date);
    void SnapshotDiseases(const QDate &date);

    // The list procedures, each on the copy `copy` of a list file of
    // `fileDate`; the dispatch stores the last-update date after them.
    void UpdateDrugs(const QString &copy, const QDate &fileDate);                   // kind 9
    void UpdateDrugDisease(const QString &copy, const QDate &fileDate);             // kind 10
    void UpdateDrugPrescriptionTypes(const QString &copy, const QDate &fileDate);   // kind 11
    void UpdateDrugPatientAges(const QString &copy, const QDate &fileDate);         // kind 12
    void UpdateDiseases(const QString &copy, const QDate &fileDate);                // kind 13
    void UpdateSuppliers(const QString &copy, const QDate &fileDate);               // kind 14
    // The old drug-disease links (kind 1): dated by their first line, and the
    // date is stored on the central database at once.
    void UpdateOldDrugDisease(const QString &copy);
    // Queues the delete of the pair from NZOK_INACTIVE_DRUG_DISEASE when the
    // central table lists it (read once per file by UpdateDrugDisease).
    void ReleaseInactiveDrugDisease(const QString &code, const QString &mkb);

    // Between the check and the work of a list of `records` records that
    // resets a table: a list that would leave fewer than half of the table's
    // active rows asks the operator (No by default) and, unless confirmed,
    // raises the refusal. A dry run goes on without asking (CutList.cpp).
    void HoldCutList(qsizetype records);

    const QStringList &PharmacySQL() const { return m_pharmacySQL; }
    const QStringList &CentralSQL() const { return m_centralSQL; }

    TNZOKUpdateKind Kind = ukUndefined;
    // Record errors and remarks of the file applied last.
    QStringList Messages;

private:
    // Copies or decodes `fileName` into the program folder as the kind asks.
    void PrepareFile(const QString &fileName);
    // The work of a dated list of `fileDate`.
    void ApplyDatedList(const QDate &fileDate);
    // The path of the kind's copy in the program folder.
    QString CopyPath() const;
    // The format of a list that replaces a whole table: `reset` is queued
    // before its first record, and a file without records is refused.
    TRecordFormat ResettingList(const QString &caption, QChar separator, int fieldCount, const QString &reset);
    void FlushWhenFull();
    // Checks the program version against the range of a package's command.
    void CheckCommandVersion(const QString &command);
    // Records the period of `date` and queues the delete and copy statements
    // of one history table.
    void QueueSnapshot(const QDate &date, const QString &deleteText, const QString &insertText,
                       const QString &closingText);

    // The drug-disease pairs of NZOK_INACTIVE_DRUG_DISEASE (code, mkb).
    TCollatedSet m_inactiveDrugDisease;

    TDMBase &m_db;
    const TOptions &m_options;
    IOperatorInterface &m_ui;
    QStringList m_pharmacySQL;
    QStringList m_centralSQL;
};
