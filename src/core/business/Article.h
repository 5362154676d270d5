#pragma once

#include "ArticleFields.h"
#include "ArticleMeasureRow.h"
#include "NomenclatureObject.h"
#include "foundation/Money.h"

#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class TArticleSubstitudes;
struct TStatementValue;

// A product the pharmacies sell: one ARTICLE row, its optional ARTICLE_NZOK
// row (its data as a reimbursed drug), its ARTICLE_INFO texts (read only) and
// its measures. Raised as a request of kind 1 with its copy in
// NOM_UPDATE_ARTICLE, NOM_UPDATE_ARTICLE_NZOK and, when its measures changed,
// NOM_UPDATE_MEASURE. The properties are reached by TArticleField.
class TArticle : public TNomenclatureObject
{
public:
    TArticle(TDMBase &dm, const TOptions &options);
    ~TArticle() override;

    QString ClassName() const override { return QStringLiteral("TArticle"); }
    void Assign(const TNomenclatureObject *source) override;
    void Clear() override;
    // A row of ARTICLE (joined with ARTICLE_NZOK and the info columns) or of
    // the request copy; the NZOK properties only when "NZOK_CODE" is there and
    // not NULL. Then the measures of the request ActionRequestID.
    void LoadFromDataSet(const QSqlRecord &record) override;
    bool LoadFromNomUpdateTable(qint32 actionRequestID) override;
    bool SaveToDB(QString &errorText) override;
    void SaveToNomUpdateTable(const TNomUpdateTablePrivateParams &params) override;
    bool DeleteFromDB(qint32 id) override;
    // Before an insert request: the barcodes and the NZOK code are not taken
    // in the live tables (checks skipped with `skipLiveChecks`) nor in pending
    // article requests, and no pending delete request endangers the article's
    // measure names or producer (skipped too). A conflict is logged; false.
    bool CheckConflicts(bool skipLiveChecks) override;
    void ReadFromStream(IValueReader &reader) override;
    void WriteToStream(IValueWriter &writer) const override;
    bool SyncRequiredOnUpdate() const override { return MeasuresModified; }

    // Fills the article from one drug record of an NZOK drug list (fields
    // indexed from 0). A negative reimbursement or a quantity per pack below 1
    // raises EKCentralError naming the NZOK code; a field that is not a number
    // raises EConvertError.
    void LoadFromNZOKRecord(const QStringList &fields);
    // Completes a drug before its request: a new one gets its measures built;
    // a known one takes its stored values (by NZOK code) and adjusts its measures.
    void PrepareForActualization(bool isNew, qint32 measureNameID);
    void SetMeasuresModified(bool value);
    // The measures of a new drug (ID -1): the package alone, or the package
    // and the unit measure `measureNameID` with the quantity per pack.
    void BuildNewArticleMeasures(qint32 measureNameID);
    // The stored measures of a known drug after a drug record; -1 keeps the
    // atomic measure's name.
    void AdjustMeasuresToNZOK(qint32 measureNameID, qint32 quantityPerPack);

    const QVariant &Value(TArticleField field) const { return m_values.at(field); }
    qint32 Int(TArticleField field) const { return Value(field).toInt(); }
    QString Text(TArticleField field) const { return Value(field).toString(); }
    double Double(TArticleField field) const { return Value(field).toDouble(); }
    bool Flag(TArticleField field) const { return Value(field).toBool(); }
    TMoney Money(TArticleField field) const { return TMoney::FromUnits(Value(field).toLongLong()); }
    // The setter of every property: stores the value (a money amount as
    // TMoney units) and marks the article Modified. MAX_OVERRATE and
    // DEFAULT_DISCOUNT keep at most 100; BASE_PRICE recomputes the price limits.
    void SetValue(TArticleField field, const QVariant &value);
    void SetMoney(TArticleField field, TMoney value) { SetValue(field, value.Units()); }
    // Through the setter from a column value (flags "T", money as a decimal).
    void SetFromColumn(TArticleField field, const QVariant &column);
    void SetFromColumn(TArticleField field, const QSqlRecord &record);

    const TArticleMeasureTable &Measures() const { return m_measures; }
    TArticleMeasureTable &Measures() { return m_measures; }
    // The substitute list, created (from the article's request) on first use.
    TArticleSubstitudes &Substitudes() const;
    bool HasSubstitudes() const { return m_substitudes != nullptr; }

    bool Modified = false;
    bool MeasuresModified = false;
    bool HasNZOKData = false;  // has, or is to get, an ARTICLE_NZOK row
    bool NZOKRowExists = false;
    bool IsExisting = false;   // set when saving: the ID was 0 or more
    bool RenameMeasureOnly = false;
    qint32 AtomicMeasureID = -1;
    qint32 AtomicMeasureFactor = 0;
    QString AtomicMeasureName;
    qint32 PackMeasureID = -1;
    QString DeliveryPriceLimit;
    QString SalePriceLimit;
    QString ActualizationProducerName; // at most 100 characters
    QString ActualizationMeasureName;  // at most 100 characters

private:
    friend class TArticleStatements;
    // No pending delete request of one of the article's measure names, or of
    // its producer, that could still succeed.
    bool MeasureNamesFree() const;
    bool ProducerFree() const;
    void ClearMeasureMembers();
    // After a failed request copy: the temporary measures of the request, and
    // an article inserted for an insert request, are removed again.
    void DiscardWrittenRows(const TNomUpdateTablePrivateParams &params);
    // The measures of the request ActionRequestID, ordered by factor.
    void LoadMeasuresOfRequest();
    // The measures stored in MEASURE for the article's ID.
    void LoadMeasuresOfArticle();
    // AtomicMeasureID/Factor/Name and PackMeasureID from the measure table.
    void TakeMeasureMembers();
    // Writes the measure table into MEASURE (only when MeasuresModified).
    void SaveMeasures();
    void SaveStoredMeasures(const TArticleMeasureTable &stored);
    // Exactly one atomic measure: the one with the largest factor.
    void NormaliseAtomicMeasure();
    // Attaches or drops the temporary measures of the request ActionRequestID.
    void SetNewMeasuresFromTempMeasures();
    // Measure references that name no measure of the table take the package's ID.
    void FixMeasureReferences();
    void SaveMeasuresToNomUpdateTable();
    void ExecMeasureStatement(const QString &parameterSql, const QString &literalFormat,
                              const QList<TStatementValue> &values);
    TArticleMeasureTable ReadMeasures(const QString &sql) const;

    std::array<QVariant, afFieldCount> m_values;
    TArticleMeasureTable m_measures;
    // Created on first use, also by the const stream writing.
    mutable std::unique_ptr<TArticleSubstitudes> m_substitudes;
    bool m_streamFlag = false; // carried by the stream, no other use
};
