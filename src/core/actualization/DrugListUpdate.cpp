// The NZOK drug list: the record loop, new and known drugs, and the lookups
// it reads once per file.
#include "DrugListUpdate.h"

#include "ActualizationNZOK.h"
#include "RecordFile.h"
#include "business/MeasureName.h"
#include "business/Producer.h"
#include "db/DMBase.h"
#include "db/EnvVarNames.h"
#include "foundation/Errors.h"
#include "foundation/PrintfFormat.h"

namespace {

const QString kCaption = QStringLiteral("Актуализация на лекарства ...");
// For each ARTICLE_NZOK row with an atomic measure, sets quantity_per_pack to that measure's
// factor; rows without an atomic measure keep their value.
const QString kQuantityNormalisation = QStringLiteral(
    "update article_nzok an set an.quantity_per_pack = (select m.factor from measure m where m.article_id = an.id "
    "and m.is_atomic = 'T') where (exists (select m.id from measure m where m.article_id = an.id and m.is_atomic = "
    "'T'));");
// The activation of a new drug once its request is processed: %1 its ID, %2
// its quantity per pack, %3 its code.
const QString kActivation = QStringLiteral(
    "update article_nzok set is_active = (case when (   select factor from measure where (article_id = %1) and "
    "(is_atomic = 'T')) = %2 then 'T' else 'F' end), quantity_per_pack = %2 where nzok_code = '%3';");

// The line of a record whose values cannot be loaded.
const QString kOnLine = QStringLiteral("\r\nНа ред %d от актуализационния файл.");

// The reason a refused article request gave, on a line of its own.
QString ReasonOf(const QString &error)
{
    // An empty reason adds nothing, not even the line break.
    return error.isEmpty() ? QString() : QStringLiteral("\r\n") + error;
}

} // namespace

void TActualizationNZOK::UpdateDrugs(const QString &copy, const QDate &fileDate)
{
    // The update object lives for this call only, so its lookups and snapshot are read anew for
    // each file.
    TDrugListUpdate update(*this, m_db, m_options, m_ui);
    update.Run(copy, fileDate);
}

TDrugListUpdate::TDrugListUpdate(TActualizationNZOK &engine, TDMBase &db, const TOptions &options,
                                 IOperatorInterface &ui)
    : m_engine(engine), m_db(db), m_options(options), m_ui(ui), m_article(db, options)
{}

void TDrugListUpdate::Run(const QString &copy, const QDate &fileDate)
{
    // Each record has 17 '|'-separated fields.
    TRecordFormat format{kCaption, QLatin1Char('|'), 17};
    // Every drug is deactivated first: a list without records must not do that.
    format.refuseEmpty = true;
    // The engine is handed the record count before any record is applied.
    format.beforeWork = [this](qsizetype records) { m_engine.HoldCutList(records); };
    // Field 0 is the ATC code, field 2 the NZOK code and field 5 the active quantity, each with
    // its width.
    format.widths = {{0, 20, QLatin1String("ARTICLE.ATC_CODE")},
                     {2, 20, QLatin1String("ARTICLE_NZOK.NZOK_CODE")},
                     {5, 100, QLatin1String("ARTICLE.ACTIVE_QUANTITY")}};
    ReadRecordFile(
        m_ui, copy, format,
        [&](const QStringList &fields, int) {
            // Begin runs on the first applied record. With refuseEmpty set, a list without records
            // never reaches it, so it never deactivates every drug.
            if (!m_begun)
                Begin(fileDate);
            ApplyRecord(fields);
        },
        // Every loading error stops the file here, before anything is done, with its line.
        [this](const QStringList &fields, int lineNumber) {
            // Only EKCentralError gets the line number added; any other exception passes out
            // unchanged.
            m_article.Clear();
            try {
                m_article.LoadFromNZOKRecord(fields);
            } catch (const EKCentralError &e) {
                throw EKCentralError(e.message() + FormatPrintf(kOnLine, {lineNumber}));
            }
        });
    // The activations are queued after every record, so they follow Begin's deactivation and the
    // statements of every drug. Each one needs the ID of an article created by a request.
    for (const QString &activation : std::as_const(m_pendingActivations))
        Queue(activation);
    // The snapshot is taken before the flush, as in the drug-disease update.
    m_engine.SnapshotArticleNZOK(fileDate);
    m_engine.FlushStatements();
}

void TDrugListUpdate::Begin(const QDate &fileDate)
{
    m_begun = true;
    // Read before the normalisation below: it keeps the stored quantities.
    m_snapshot.Open(m_db);
    // Runs at once, not through the queue, unlike the statements queued after it.
    m_db.ExecSQL(kQuantityNormalisation);
    // The old price and reimbursement are saved only for drugs that were active before this file.
    // All drugs are then deactivated, and each record of the list reactivates its own drug.
    Queue(QStringLiteral("UPDATE ARTICLE_NZOK SET MAX_PRICE_OLD=MAX_PRICE, REINBURSEMENT_OLD=REINBURSEMENT WHERE "
                         "IS_ACTIVE='T';"));
    Queue(QStringLiteral("UPDATE ARTICLE_NZOK SET IS_ACTIVE='F' WHERE IS_ACTIVE='T';"));
    const QDate inactiveAfter = m_db.GetEnvVarDate(EnvVar::NZOKInactiveAfterPrescriptionDate,
                                                   TDMBase::EnvTextToDate(EnvVar::DefaultDate));
    // Strictly later: a file of the variable's own date releases nothing.
    m_releaseInactive = fileDate > inactiveAfter;
}

void TDrugListUpdate::ApplyRecord(const QStringList &fields)
{
    m_article.Clear();
    // Loaded outside the try, so a loading error here is not turned into a message; the check pass
    // has already loaded each record once.
    m_article.LoadFromNZOKRecord(fields);
    // An error of one drug is recorded and the list goes on.
    try {
        if (m_releaseInactive)
            ReleaseInactiveAfterDate(Code());
        // The first stored row whose code has the same collation key.
        m_stored = m_snapshot.Find(Code());
        if (m_stored == nullptr)
            AddNewDrug();
        else
            UpdateKnownDrug(*m_stored);
    } catch (const EKCentralError &e) {
        m_engine.Messages << e.message();
    } catch (const std::exception &e) {
        m_engine.Messages << QString::fromUtf8(e.what());
    }
    // Cleared so that StoredDrugType and Stored can never read the previous drug's row.
    m_stored = nullptr;
}

void TDrugListUpdate::AddNewDrug()
{
    const QString code = Code();
    // Read on the first new drug only. A code found here but not in the snapshot belongs to a row
    // that the snapshot's inner joins left out.
    if (!m_storedCodesLoaded) {
        m_storedCodes.Load(m_db, QStringLiteral("SELECT NZOK_CODE FROM ARTICLE_NZOK"));
        m_storedCodesLoaded = true;
    }
    if (m_storedCodes.Contains(code))
        throw EKCentralError(FormatPrintf(
            QStringLiteral("Лекарството с НЗОК код %s не е добавено като нова стока: кодът вече е записан в "
                           "ARTICLE_NZOK, но стоката му липсва или няма производител, атомарна мярка или мерна единица "
                           "в централната база данни и затова не е сравнена със списъка."),
            {code}));
    // A second record with a code this file has already created is reported, and no second request
    // is raised.
    if (m_createdCodes.Contains(code))
        throw EKCentralError(FormatPrintf(
            QStringLiteral("Лекарството с НЗОК код %s се среща повече от веднъж в списъка: нова стока е създадена "
                           "само за първия му запис."),
            {code}));
    m_article.SetValue(afPRODUCER_ID, ProducerIdFor());
    const int measureNameID = MeasureNameIdFor();
    // The statements queued so far reach the database before the new article's request is created.
    m_engine.FlushStatements();
    m_article.PrepareForActualization(true, measureNameID);
    QString error;
    if (!TNomenclatureObject::CreateActionRequest(m_article, QStringLiteral("акт. НЗОК - нова стока"), 0, error))
        throw EKCentralError(QStringLiteral("Грешка при създаване на заявка за нова стока ") + m_article.Text(afCYR_NAME)
                             + QStringLiteral(" с нзок код ") + code + ReasonOf(error));
    // Kept only after a successful request, so a later record with the same code may try again
    // after a failure.
    m_createdCodes.Insert(code);
    // Uses the ID the request gave the new article and the record's quantity per pack.
    m_pendingActivations << kActivation.arg(QString::number(m_article.GetID()),
                                            QString::number(m_article.Int(afQUANTITY_PER_PACK)), InQuotes(code));
}

void TDrugListUpdate::UpdateKnownDrug(const TDrugSnapshot::TRow &stored)
{
    m_changed = ChangedFields(stored);
    // The column lists are members, so they are emptied for each drug.
    m_articleColumns.clear();
    m_nzokColumns.clear();
    // Nothing changed: the drug is only reactivated.
    if (m_changed.isEmpty()) {
        Queue(QStringLiteral("UPDATE ARTICLE_NZOK SET IS_ACTIVE='T' WHERE NZOK_CODE='") + InQuotes(Code())
              + QStringLiteral("';"));
        return;
    }
    const bool producer = m_changed.contains(QLatin1String("PRODUCER_NAME"));
    const bool measure = m_changed.contains(QLatin1String("MEASURE_NAME"));
    const bool quantity = m_changed.contains(QLatin1String("QUANTITY_PER_PACK"));
    if (producer) {
        const int id = ProducerIdFor();
        m_article.SetValue(afPRODUCER_ID, id);
        m_articleColumns << QStringLiteral("PRODUCER_ID = %1").arg(id);
    }
    // -1 stands for an unchanged measure name and is passed to PrepareForActualization as such.
    const int measureNameID = measure ? MeasureNameIdFor() : -1;
    // A changed quantity goes through a change request and returns here. No column statements are
    // queued for this drug, and the article carries IS_ACTIVE and the producer instead.
    if (quantity) {
        m_article.SetValue(afIS_ACTIVE, true);
        m_engine.FlushStatements();
        if (!producer)
            m_article.SetValue(afPRODUCER_ID, Stored(stored, QStringLiteral("PRODUCER_ID")).toInt());
        m_article.PrepareForActualization(false, measureNameID);
        m_article.SetMeasuresModified(true);
        QString error;
        if (!TNomenclatureObject::CreateActionRequest(m_article, QStringLiteral("акт. НЗОК - промяна на стока"), 0,
                                                      error))
            throw EKCentralError(QStringLiteral("Грешка при създаване на заявка за промяна на стока ")
                                 + m_article.Text(afCYR_NAME) + QStringLiteral(" с нзок код ") + Code()
                                 + ReasonOf(error));
        return;
    }
    // A changed measure name without a quantity change rewrites only the atomic measure of the
    // stored article.
    if (measure)
        Queue(QStringLiteral("UPDATE MEASURE SET MEASURE_NAME_ID=%1 WHERE (ARTICLE_ID=%2) AND (IS_ATOMIC='T');")
                  .arg(measureNameID)
                  .arg(Stored(stored, QStringLiteral("ARTICLE_ID")).toInt()));
    BuildArticleUpdates();
}

TCollatedMap &TDrugListUpdate::Producers()
{
    // Read on first use; later lookups work on the map that RaiseNewName keeps current.
    if (!m_producersLoaded) {
        // NAME = :NAME never finds a NULL name; among equal names the oldest wins.
        m_producers.Load(m_db, QStringLiteral("SELECT ID, NAME FROM PRODUCER WHERE NAME IS NOT NULL ORDER BY ID"));
        m_producersLoaded = true;
    }
    return m_producers;
}

TCollatedMap &TDrugListUpdate::MeasureNames()
{
    if (!m_measureNamesLoaded) {
        m_measureNames.Load(m_db,
                            QStringLiteral("SELECT ID, NAME FROM MEASURE_NAME WHERE NAME IS NOT NULL ORDER BY ID"));
        m_measureNamesLoaded = true;
    }
    return m_measureNames;
}

int TDrugListUpdate::ProducerIdFor()
{
    const QString name = m_article.ActualizationProducerName;
    const int id = Producers().Find(name);
    // -1 is the map's sign for an unknown name.
    if (id != -1)
        return id;
    TProducer producer(m_db, m_options);
    producer.SetProdName(name);
    producer.SetIsActive(true);
    // m_producers has already been loaded by Producers() above. The new id is kept, so later
    // records with the same name reuse it.
    return RaiseNewName(m_producers, name, producer, QStringLiteral("акт.НЗОК - нов производител"),
                        QStringLiteral("Грешка при създаване на заявка за нов производител "));
}

int TDrugListUpdate::MeasureNameIdFor()
{
    const QString name = m_article.ActualizationMeasureName;
    const int id = MeasureNames().Find(name);
    if (id != -1)
        return id;
    TMeasureName measureName(m_db, m_options);
    measureName.ANAME = name;
    measureName.SHORT_NAME = name;
    return RaiseNewName(m_measureNames, name, measureName, QStringLiteral("акт. НЗОК - нова мярка"),
                        QStringLiteral("Грешка при създаване на заявка за нова мерна единица "));
}

int TDrugListUpdate::RaiseNewName(TCollatedMap &known, const QString &name, TNomenclatureObject &object,
                                  const QString &remark, const QString &failure)
{
    // Queued statements reach the database before the request that may depend on them.
    m_engine.FlushStatements();
    QString error;
    if (!TNomenclatureObject::CreateActionRequest(object, remark, 0, error))
        throw EKCentralError(failure + name + QStringLiteral(" при позиция ") + Code() + QStringLiteral("\r\n") + error);
    // The id is read after the request has created the object.
    known.Insert(name, object.GetID());
    return object.GetID();
}

void TDrugListUpdate::ReleaseInactiveAfterDate(const QString &code)
{
    if (!m_inactiveAfterLoaded) {
        // Read on the first code checked and kept for the rest of the file.
        m_inactiveAfterCodes.Load(m_db, QStringLiteral("SELECT NZOK_CODE FROM NZOK_INACTIVE_AFTER_DATE"));
        m_inactiveAfterLoaded = true;
    }
    if (m_inactiveAfterCodes.Contains(code))
        Queue(QStringLiteral("DELETE FROM NZOK_INACTIVE_AFTER_DATE WHERE NZOK_CODE=")
              + TDMBase::SQLLiteral(TFieldType::ftString, code) + QLatin1Char(';'));
}

QVariant TDrugListUpdate::Stored(const TDrugSnapshot::TRow &row, const QString &field) const
{
    // The column is looked up by name on each call. An unknown column throws, and ApplyRecord
    // turns that into a message.
    const int index = m_snapshot.FieldIndex(field);
    if (index < 0)
        throw EKCentralError(QStringLiteral("Не е намерено поле ") + field);
    return row[index];
}

QString TDrugListUpdate::InQuotes(const QString &code)
{
    // For example, "O'Neil" becomes "O''Neil".
    return QString(code).replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString TDrugListUpdate::Code() const
{
    return m_article.Text(afNZOK_CODE);
}

void TDrugListUpdate::Queue(const QString &statement)
{
    // Queued with an empty second argument, as every statement of this update is.
    m_engine.QueueStatement(statement, {});
}
