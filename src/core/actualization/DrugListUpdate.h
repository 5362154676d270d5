#pragma once

#include "CollatedLookup.h"
#include "DrugSnapshot.h"
#include "business/Article.h"

#include <QDate>
#include <QString>
#include <QStringList>

class IOperatorInterface;
class TActualizationNZOK;
class TDMBase;
class TOptions;

// How a stored value of a drug is compared with the value of its record.
enum class TDrugCompareKind { Text, Integer, Flag, Decimal };

// The application of one NZOK drug list, with the state that lives for that
// file only: the stored drugs, the lookups read once and kept current with
// what the file creates, the article of the current record, the column lists
// of its update and the activations of the new drugs.
//
// An unchanged drug is reactivated, the changed columns of a known drug are
// queued as statements, a changed quantity per pack raises a change request,
// and new producers, measure names and drugs raise insert requests; every
// drug the list no longer holds stays inactive.
class TDrugListUpdate
{
public:
    TDrugListUpdate(TActualizationNZOK &engine, TDMBase &db, const TOptions &options, IOperatorInterface &ui);
    TDrugListUpdate(const TDrugListUpdate &) = delete;
    TDrugListUpdate &operator=(const TDrugListUpdate &) = delete;

    // Applies the copy `copy` of the list of `fileDate`. The whole file is
    // checked before anything is queued: a malformed record stops the file
    // with nothing done. Errors of a single drug go to the engine's Messages.
    void Run(const QString &copy, const QDate &fileDate);

    // The id of the current article's producer or measure name; a name the
    // central database does not know is raised as a request first.
    int ProducerIdFor();
    int MeasureNameIdFor();
    // Queues the updates of the changed columns of the current known drug.
    void BuildArticleUpdates();
    // Queues the release of `code` from NZOK_INACTIVE_AFTER_DATE when listed there.
    void ReleaseInactiveAfterDate(const QString &code);
    // The compared fields of `stored` that differ from the current article, in order.
    QStringList ChangedFields(const TDrugSnapshot::TRow &stored) const;
    // Whether the stored value equals the record's value under `kind`.
    static bool FieldEquals(const QVariant &stored, const QVariant &value, TDrugCompareKind kind);

private:
    // The work before the first record: snapshot, quantity normalisation,
    // deactivation of every drug, the inactive-after date.
    void Begin(const QDate &fileDate);
    void ApplyRecord(const QStringList &fields);
    void AddNewDrug();
    void UpdateKnownDrug(const TDrugSnapshot::TRow &stored);
    // Raises `object`, new under `name`, with `remark` after flushing the
    // statements before it; keeps its new id in `known`. A refusal raises
    // `failure` with the name, the drug's code and the reason.
    int RaiseNewName(TCollatedMap &known, const QString &name, TNomenclatureObject &object, const QString &remark,
                     const QString &failure);
    QVariant Stored(const TDrugSnapshot::TRow &row, const QString &field) const;
    // The central DRUG_TYPE_ID of the current known drug as a literal ("NULL" when it has none).
    QString StoredDrugType() const;
    QString Code() const;
    // A code between the apostrophes of a statement: its own apostrophes
    // doubled, so that any code stays one text (an ordinary code is unchanged).
    static QString InQuotes(const QString &code);
    void Queue(const QString &statement);

    TActualizationNZOK &m_engine;
    TDMBase &m_db;
    const TOptions &m_options;
    IOperatorInterface &m_ui;

    TArticle m_article;
    TDrugSnapshot m_snapshot;
    const TDrugSnapshot::TRow *m_stored = nullptr; // the current known drug
    bool m_begun = false;
    bool m_releaseInactive = false;
    QStringList m_changed; // ChangedFields of the current known drug
    QStringList m_articleColumns;
    QStringList m_nzokColumns;
    QStringList m_pendingActivations;

    // Lookups read on first use; the maps are kept current with what the file creates.
    TCollatedMap &Producers();
    TCollatedMap &MeasureNames();
    TCollatedMap m_producers;
    bool m_producersLoaded = false;
    TCollatedMap m_measureNames;
    bool m_measureNamesLoaded = false;
    TCollatedSet m_inactiveAfterCodes;
    bool m_inactiveAfterLoaded = false;
    // The codes ARTICLE_NZOK held before the first new drug, and the codes this file created.
    TCollatedSet m_storedCodes;
    bool m_storedCodesLoaded = false;
    TCollatedSet m_createdCodes;
};
