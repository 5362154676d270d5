// The measures of an article: loading, building for a new drug, adjusting to a
// drug record, writing into MEASURE and into a request.
#include "Article.h"
#include "ArticleMeasure.h"
#include "NomStatement.h"
#include "db/DMBase.h"
#include "foundation/AppOptions.h"
#include "foundation/Errors.h"
#include "foundation/PrintfFormat.h"
#include "foundation/ServicesData.h"
#include "foundation/SqlText.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {

// In the literal form, the three %d take the integers and %s takes the flag, in the order of the
// values lists passed with it.
const QString kInsertWithParameters = QStringLiteral(
    "INSERT INTO MEASURE (`ARTICLE_ID`,`MEASURE_NAME_ID`,`FACTOR`,`IS_ATOMIC`) VALUES "
    "(:ARTICLE_ID,:MEASURE_NAME_ID,:FACTOR,:IS_ATOMIC)");
const QString kInsertWithLiterals = QStringLiteral(
    "INSERT INTO MEASURE (`ARTICLE_ID`,`MEASURE_NAME_ID`,`FACTOR`,`IS_ATOMIC`) VALUES (%d, %d, %d, %s)");
// Raised for any failure of an update or delete in SaveStoredMeasures, in place of the original
// exception text.
const QString kDeleteMessage = QStringLiteral("Грешка при изтриване на мярка от базата данни! Имате направени "
                                              "доставки/продажби от тази стока в мерната единица.");

TStatementValue Integer(const QString &name, qint32 value)
{
    return {name, TFieldType::ftInteger, value};
}

// IS_ATOMIC is sent as a string column holding the row's flag text as it is.
TStatementValue AtomicFlag(const TArticleMeasureRow &row)
{
    return {QStringLiteral("IS_ATOMIC"), TFieldType::ftString, row.IS_ATOMIC};
}

// Returns the first row for which match holds, or null. The pointer lives only until the vector is
// resized, so no caller may keep it across a push_back or erase.
TArticleMeasureRow *FindRow(TArticleMeasureTable &table, const std::function<bool(const TArticleMeasureRow &)> &match)
{
    const auto it = std::find_if(table.begin(), table.end(), match);
    return it == table.end() ? nullptr : &*it;
}

} // namespace

// Reads MEASURE-shaped rows from any query and leaves MeasureName empty. For request copies, a row
// whose ID is 0 or less takes TEMP_ID instead. Example: ID 0 with TEMP_ID 57 gives 57, while ID 12
// with TEMP_ID 0 stays 12.
TArticleMeasureTable TArticle::ReadMeasures(const QString &sql) const
{
    TArticleMeasureTable rows;
    QSqlQuery query = DM().OpenQuery(sql);
    while (query.next()) {
        const QSqlRecord r = query.record();
        rows.push_back({r.value(QStringLiteral("ID")).toInt(), r.value(QStringLiteral("ARTICLE_ID")).toInt(),
                        r.value(QStringLiteral("MEASURE_NAME_ID")).toInt(), r.value(QStringLiteral("FACTOR")).toInt(),
                        r.value(QStringLiteral("IS_ATOMIC")).toString(), QString()});
        if (r.contains(QStringLiteral("TEMP_ID")) && rows.back().ID <= 0)
            rows.back().ID = r.value(QStringLiteral("TEMP_ID")).toInt();
    }
    return rows;
}

void TArticle::LoadMeasuresOfArticle()
{
    // No ORDER BY here, unlike the request load and the stored read in SaveMeasures, which both
    // order by FACTOR.
    m_measures = ReadMeasures(QStringLiteral("SELECT * FROM MEASURE WHERE ARTICLE_ID = ") + QString::number(GetID()));
}

void TArticle::LoadMeasuresOfRequest()
{
    m_measures = ReadMeasures(QStringLiteral("SELECT * FROM NOM_UPDATE_MEASURE WHERE ACTION_REQUEST_ID=")
                              + QString::number(ActionRequestID) + QStringLiteral(" ORDER BY FACTOR"));
    for (const TArticleMeasureRow &row : m_measures)
        LogMessage(ClassName(), QStringLiteral("Loaded MeasureID:") + QString::number(row.ID));
}

// The atomic members come from the last row flagged atomic, and PackMeasureID from the last row
// with factor 1. With no such row the members keep their old values. Rows read by ReadMeasures
// give an empty AtomicMeasureName.
void TArticle::TakeMeasureMembers()
{
    for (const TArticleMeasureRow &row : m_measures) {
        if (row.Atomic()) {
            AtomicMeasureID = row.ID;
            AtomicMeasureFactor = row.FACTOR;
            AtomicMeasureName = row.MeasureName;
        }
        if (row.FACTOR == 1)
            PackMeasureID = row.ID;
    }
}

// Only for an unsaved article (ID -1), so every row is new with ID 0, and ARTICLE_ID -1 until
// SaveMeasures sets it. Example: 30 per pack gives a pack row of factor 1, not atomic, plus the
// given name at factor 30, atomic. A per-pack value of 1 gives the given name alone. A value of 0
// or less builds no rows but still marks the measures modified.
void TArticle::BuildNewArticleMeasures(qint32 measureNameID)
{
    KcAssert(GetID() == -1, QStringLiteral("Assertion failure"));
    m_measures.clear();
    const int perPack = Int(afQUANTITY_PER_PACK);
    const auto row = [this](qint32 nameID, qint32 factor, bool atomic) {
        return TArticleMeasureRow{0, GetID(), nameID, factor, FlagText(atomic), QString()};
    };
    if (perPack == 1) {
        // A name that is not there would give the measure no name at all.
        if (DM().GetKnownRow(QStringLiteral("SELECT ID FROM MEASURE_NAME WHERE ID = ") + QString::number(measureNameID))
                .isNull())
            throw EKCentralError(FormatPrintf(QStringLiteral("Не е намерена мярка с ID = %d!"), {measureNameID}));
        m_measures.push_back(row(measureNameID, 1, true));
    } else if (perPack > 1) {
        // Takes the first of the three pack names that the lookup finds.
        int packID = -1;
        for (const QString &name : {QStringLiteral("Опаковка"), QStringLiteral("Брой"), QStringLiteral("Бройка")}) {
            packID = DM().FindMeasureNameByUpperName(name);
            if (packID != -1)
                break;
        }
        if (packID == -1)
            throw EKCentralError(QStringLiteral("Не е намерена мярка Опаковка или Брой!"));
        // The pack row and the per-unit row would otherwise share one name.
        if (packID == measureNameID)
            throw EKCentralError(QStringLiteral("Мярка Опаковка е с количество в опаковка > 1!"));
        m_measures.push_back(row(packID, 1, false));
        m_measures.push_back(row(measureNameID, perPack, true));
    }
    SetMeasuresModified(true);
}

// Fits the loaded measures to a drug record and keeps stored IDs where it can; measureNameID -1
// keeps the atomic row's name. If the atomic factor already equals the new quantity, the row is
// only renamed. If it is 1, that row turns into the pack and a new atomic row is added. Otherwise
// the atomic row takes the new factor and name.
void TArticle::AdjustMeasuresToNZOK(qint32 measureNameID, qint32 quantityPerPack)
{
    TArticleMeasureRow *atomic = FindRow(m_measures, [](const TArticleMeasureRow &r) { return r.Atomic(); });
    if (atomic == nullptr)
        throw EKCentralError(QStringLiteral("Не е намерена атомарна мярка!"));
    if (measureNameID == -1)
        measureNameID = atomic->MEASURE_NAME_ID;
    if (atomic->FACTOR == quantityPerPack) {
        atomic->MEASURE_NAME_ID = measureNameID;
    } else if (atomic->FACTOR == 1) {
        const int packID = DM().FindMeasureNameByUpperName(QStringLiteral("Опаковка"));
        if (packID == -1)
            throw EKCentralError(QStringLiteral("Не е намерена мярка Опаковка или Брой!"));
        atomic->IS_ATOMIC = FlagText(false);
        atomic->MEASURE_NAME_ID = packID;
        // The push comes after the last use of `atomic`, since growing the vector may move the
        // rows.
        m_measures.push_back({0, GetID(), measureNameID, quantityPerPack, FlagText(true), QString()});
    } else {
        const qint32 oldName = atomic->MEASURE_NAME_ID;
        atomic->MEASURE_NAME_ID = measureNameID;
        atomic->FACTOR = quantityPerPack;
        // When the atomic name changes, a non-atomic row already holding the new name is dropped,
        // so no two rows share a name.
        if (oldName != measureNameID)
            std::erase_if(m_measures, [measureNameID](const TArticleMeasureRow &r) {
                return !r.Atomic() && r.MEASURE_NAME_ID == measureNameID;
            });
    }
}

// Makes the row with the largest factor (at least 1) the atomic one, and clears the flag on any
// other atomic row. If that row was not atomic, the first row with that factor gets the flag and
// fills the atomic members. Example: factors 1 (atomic) and 10 leave only the 10 row atomic.
void TArticle::NormaliseAtomicMeasure()
{
    int largest = 1;
    for (const TArticleMeasureRow &row : m_measures)
        largest = std::max(largest, row.FACTOR);
    for (TArticleMeasureRow &row : m_measures)
        if (row.Atomic() && row.FACTOR != largest)
            row.IS_ATOMIC = FlagText(false);
    TArticleMeasureRow *top = FindRow(m_measures, [largest](const TArticleMeasureRow &r) { return r.FACTOR == largest; });
    if (top != nullptr && !top->Atomic()) {
        top->IS_ATOMIC = FlagText(true);
        AtomicMeasureID = top->ID;
        AtomicMeasureFactor = top->FACTOR;
        AtomicMeasureName = top->MeasureName;
    }
}

void TArticle::ExecMeasureStatement(const QString &parameterSql, const QString &literalFormat,
                                    const QList<TStatementValue> &values)
{
    // Runs at once through ExecNomStatement, whereas a new article's inserts in SaveMeasures are
    // only queued.
    ExecNomStatement(DM(), UseParameters(), parameterSql, literalFormat, values);
}

void TArticle::SaveMeasures()
{
    LogMessage(ClassName(), QStringLiteral("SaveMeasures Before MeasuresModifiedCheck"));
    // Nothing is written unless the measures were marked modified.
    if (!MeasuresModified)
        return;
    LogMessage(ClassName(), QStringLiteral("SaveMeasures After MeasuresModifiedCheck"));
    // The request's temporary rows are attached or removed first, so the stored read that follows
    // already includes them.
    SetNewMeasuresFromTempMeasures();
    if (IsExisting) {
        DM().FlushPending(); // the article's own failed write is not a measure's
        const TArticleMeasureTable stored = ReadMeasures(QStringLiteral("SELECT * FROM MEASURE WHERE ARTICLE_ID=")
                                                         + QString::number(GetID()) + QStringLiteral(" ORDER BY FACTOR"));
        LogMessage(ClassName(), QStringLiteral("MeasuresLoaded from MEASURE"));
        SaveStoredMeasures(stored);
        return;
    }
    // A new article's measures are the ones made for it (no request copy to read yet).
    LogMessage(ClassName(), QStringLiteral("MeasuresLoaded from NOM_UPDATE_MEASURE"));
    // For a new article, each row is queued as an insert under the article's now known ID; nothing
    // is read back.
    NormaliseAtomicMeasure();
    for (TArticleMeasureRow &row : m_measures) {
        row.ARTICLE_ID = GetID();
        QueueNomStatement(DM(), UseParameters(), kInsertWithParameters, kInsertWithLiterals,
                          {Integer(QStringLiteral("ARTICLE_ID"), GetID()),
                           Integer(QStringLiteral("MEASURE_NAME_ID"), row.MEASURE_NAME_ID),
                           Integer(QStringLiteral("FACTOR"), row.FACTOR), AtomicFlag(row)});
    }
}

void TArticle::SaveStoredMeasures(const TArticleMeasureTable &stored)
{
    // In rename mode at most one row changes: the first stored row, by factor, whose ID matches an
    // in-memory row with a different name. Nothing is inserted or deleted.
    if (RenameMeasureOnly) {
        for (const TArticleMeasureRow &s : stored) {
            const TArticleMeasureRow *mine = FindRow(m_measures, [&s](const TArticleMeasureRow &r) { return r.ID == s.ID; });
            if (mine != nullptr && mine->MEASURE_NAME_ID != s.MEASURE_NAME_ID) {
                ExecMeasureStatement(QStringLiteral("UPDATE MEASURE SET MEASURE_NAME_ID=:MEASURE_NAME_ID WHERE ID=:ID"),
                                     QStringLiteral("UPDATE MEASURE SET MEASURE_NAME_ID=%d WHERE ID=%d"),
                                     {Integer(QStringLiteral("MEASURE_NAME_ID"), mine->MEASURE_NAME_ID),
                                      Integer(QStringLiteral("ID"), s.ID)});
                return;
            }
        }
        return;
    }
    // Each stored row is matched first by name, then by ID. An unmatched row is deleted; a matched
    // one is overwritten with the in-memory name, factor and flag.
    NormaliseAtomicMeasure();
    for (const TArticleMeasureRow &s : stored) {
        // Example: stored {ID 5, name A} and {ID 6, name B} against memory {ID 5, name C}. Row 5
        // matches by ID and becomes C; row 6 matches nothing and is deleted.
        const TArticleMeasureRow *mine =
            FindRow(m_measures, [&s](const TArticleMeasureRow &r) { return r.MEASURE_NAME_ID == s.MEASURE_NAME_ID; });
        if (mine == nullptr)
            mine = FindRow(m_measures, [&s](const TArticleMeasureRow &r) { return r.ID == s.ID; });
        try {
            if (mine == nullptr) {
                LogMessage(ClassName(), QStringLiteral("Deleting measures... TArticle.SaveMeasures"));
                ExecMeasureStatement(QStringLiteral("DELETE FROM MEASURE WHERE ID=:ID"),
                                     QStringLiteral("DELETE FROM MEASURE WHERE ID=%d"), {Integer(QStringLiteral("ID"), s.ID)});
            } else {
                LogMessage(ClassName(), QStringLiteral("Updating measures... TArticle.SaveMeasures"));
                ExecMeasureStatement(
                    QStringLiteral("UPDATE MEASURE SET MEASURE_NAME_ID=:MEASURE_NAME_ID, FACTOR=:FACTOR, "
                                   "IS_ATOMIC=:IS_ATOMIC WHERE ID=:ID"),
                    QStringLiteral("UPDATE MEASURE SET MEASURE_NAME_ID=%d, FACTOR=%d, IS_ATOMIC=%s WHERE ID=%d"),
                    {Integer(QStringLiteral("MEASURE_NAME_ID"), mine->MEASURE_NAME_ID),
                     Integer(QStringLiteral("FACTOR"), mine->FACTOR), AtomicFlag(*mine), Integer(QStringLiteral("ID"), s.ID)});
            }
        } catch (const std::exception &) {
            throw EKCentralError(kDeleteMessage);
        }
    }
    LogMessage(ClassName(), QStringLiteral("Inserting new measures... TArticle.SaveMeasures"));
    // An in-memory row is inserted only if no stored row shares its name or its ID.
    for (const TArticleMeasureRow &row : m_measures) {
        const bool isStored = std::any_of(stored.begin(), stored.end(), [&row](const TArticleMeasureRow &s) {
            return s.MEASURE_NAME_ID == row.MEASURE_NAME_ID || s.ID == row.ID;
        });
        if (!isStored)
            ExecMeasureStatement(kInsertWithParameters, kInsertWithLiterals,
                                 {Integer(QStringLiteral("ARTICLE_ID"), GetID()),
                                  Integer(QStringLiteral("MEASURE_NAME_ID"), row.MEASURE_NAME_ID),
                                  Integer(QStringLiteral("FACTOR"), row.FACTOR), AtomicFlag(row)});
    }
}

// For each copy row of this request that has a TEMP_ID, the temporary MEASURE row is deleted if
// its article already has a measure of that name, and otherwise attached by setting its
// ARTICLE_ID. Example: article 40, name 3, TEMP_ID 57. Row 57 is deleted if article 40 already has
// name 3; otherwise it becomes article 40's.
void TArticle::SetNewMeasuresFromTempMeasures()
{
    LogMessage(ClassName(), QStringLiteral("SetNewMeasuresFromTempMeasures"));
    if (ActionRequestID <= 0)
        return; // no request yet: no temporary measures of it
    QSqlQuery temps = DM().OpenQuery(FormatPrintf(
        QStringLiteral("SELECT ARTICLE_ID, MEASURE_NAME_ID, TEMP_ID FROM NOM_UPDATE_MEASURE WHERE (ACTION_REQUEST_ID = "
                       "%d) AND (TEMP_ID > 0);"),
        {ActionRequestID}));
    while (temps.next()) {
        const int articleID = temps.value(0).toInt();
        const int nameID = temps.value(1).toInt();
        const QString tempID = QString::number(temps.value(2).toInt());
        if (DM().HasRecords(FormatPrintf(QStringLiteral("select id from measure where (article_id = %d) and "
                                                        "(measure_name_id = %d)"),
                                         {articleID, nameID}))) {
            DM().ExecSQL(QStringLiteral("delete from measure where id = ") + tempID);
            LogMessage(ClassName(), QStringLiteral("Measure with ArticleID = 0 has been deleted!\rdelete from measure "
                                                   "where id = ")
                                        + tempID);
        } else {
            const QString sql =
                FormatPrintf(QStringLiteral("update measure set article_id = %d where id = %d"), {articleID, tempID.toInt()});
            DM().ExecSQL(sql);
            LogMessage(ClassName(), sql);
        }
    }
}

// Each of the four measure reference fields that names no current row is pointed at the first row
// with factor 1, or at -1 if there is none. Example: rows 5 (factor 1) and 6 (factor 10) turn a
// reference of 9 into 5.
void TArticle::FixMeasureReferences()
{
    qint32 packID = -1;
    for (const TArticleMeasureRow &row : m_measures)
        if (row.FACTOR == 1) {
            packID = row.ID;
            break;
        }
    for (TArticleField f : {afSALE_DEFAULT_MEASURE_ID, afMIN_RESERVE_MEASURE_ID, afMIN_RESERVE_NZOK_MEASURE_ID,
                            afAUTO_DELIVERY_MEASURE_ID}) {
        const qint32 id = Int(f);
        if (std::none_of(m_measures.begin(), m_measures.end(), [id](const TArticleMeasureRow &r) { return r.ID == id; }))
            SetValue(f, packID);
    }
}

// Copies each in-memory row into the request through one reused TArticleMeasure; ActionRequestID
// must already be set. A row with ID 0 or less gets a temporary MEASURE row on the way.
void TArticle::SaveMeasuresToNomUpdateTable()
{
    if (GetOptions().UseDebugMode)
        LogMessage(ClassName(), QStringLiteral("Saving Measures To NomUpdateTable"));
    for (const TArticleMeasureRow &row : m_measures)
        LogMessage(ClassName(), QStringLiteral("MeasureID: ") + QString::number(row.ID));
    TArticleMeasure measure(DM(), GetOptions());
    for (const TArticleMeasureRow &row : m_measures) {
        // Each row is wrapped as a QSqlRecord, so LoadFromDataSet reads it just as it reads a
        // database row.
        QSqlRecord record;
        for (const auto &[name, value] : {std::pair{QStringLiteral("ID"), QVariant(row.ID)},
                                          {QStringLiteral("ARTICLE_ID"), QVariant(row.ARTICLE_ID)},
                                          {QStringLiteral("MEASURE_NAME_ID"), QVariant(row.MEASURE_NAME_ID)},
                                          {QStringLiteral("FACTOR"), QVariant(row.FACTOR)},
                                          {QStringLiteral("IS_ATOMIC"), QVariant(row.IS_ATOMIC)}}) {
            QSqlField field(name, value.metaType());
            field.setValue(value);
            record.append(field);
        }
        measure.LoadFromDataSet(record);
        measure.ActionRequestID = ActionRequestID;
        // Each row's copy commits on its own. If one fails, the rows before it stay copied and the
        // exception propagates.
        measure.SaveToNomUpdateTable({});
    }
}
