/*
 * Writes one article measure into the request copy table NOM_UPDATE_MEASURE, either with bound
 * parameters or as literal SQL text, depending on UseParameters. SaveToNomUpdateTable is the only
 * working write. It may first call NewTempMeasureID to insert a MEASURE row of article 0, and then
 * copies the measure with that row's ID as TEMP_ID. Both steps go through StartAndExec, which
 * opens a transaction and leaves the commit to its caller, so every caller must commit or roll
 * back afterwards. The stream methods carry ID and the four measure columns.
 */
#include "ArticleMeasure.h"

#include "NomStatement.h"
#include "ValueStream.h"
#include "db/DMBase.h"
#include "foundation/AppOptions.h"
#include "foundation/Errors.h"
#include "foundation/ServicesData.h"
#include "foundation/SqlText.h"
#include "foundation/VariantHelpers.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Shared head of the copy insert. The two forms below differ only in their VALUES list, so a
// column added here needs a slot in both and a value in the list SaveToNomUpdateTable passes.
const QString kCopyColumns = QStringLiteral(
    "INSERT INTO NOM_UPDATE_MEASURE \r\n(ACTION_REQUEST_ID, ID, ARTICLE_ID, \r\nMEASURE_NAME_ID, FACTOR, IS_ATOMIC, "
    "TEMP_ID) \r\nVALUES \r\n");
const QString kCopyWithParameters =
    kCopyColumns + QStringLiteral("(:ACTION_REQUEST_ID, :ID, :ARTICLE_ID, \r\n:MEASURE_NAME_ID, :FACTOR, :IS_ATOMIC, :TEMP_ID);");
// The seven %s slots line up with the seven values SaveToNomUpdateTable passes, in column order.
const QString kCopyWithLiterals = kCopyColumns + QStringLiteral("(%s, %s, %s, %s, %s, %s, %s);");

const QString kTempWithParameters = QStringLiteral(
    "INSERT INTO MEASURE (`ARTICLE_ID`,`MEASURE_NAME_ID`,`FACTOR`,`IS_ATOMIC`) VALUES "
    "(:ARTICLE_ID,:MEASURE_NAME_ID,:FACTOR,:IS_ATOMIC)");
const QString kTempWithLiterals = QStringLiteral(
    "INSERT INTO MEASURE (`ARTICLE_ID`,`MEASURE_NAME_ID`,`FACTOR`,`IS_ATOMIC`) VALUES (%s, %s, %s, %s)");

// Every numeric column here goes as ftInteger, including IDs and FACTOR.
TStatementValue Integer(const QString &name, qint32 value)
{
    return {name, TFieldType::ftInteger, value};
}

} // namespace

TArticleMeasure::TArticleMeasure(TDMBase &dm, const TOptions &options) : TNomenclatureObject(dm, options)
{
    // During construction a virtual call binds to this class anyway. The qualified call resets the
    // base, sets both IDs to -1 and FACTOR to 0, and makes the measure atomic.
    TArticleMeasure::Clear();
}

void TArticleMeasure::Assign(const TNomenclatureObject *source)
{
    // A source of any other class fails the KcAssert before anything is copied.
    const auto *measure = dynamic_cast<const TArticleMeasure *>(source);
    KcAssert(measure != nullptr, QStringLiteral("Invalid assign operation on TArticleMeasure"));
    TNomenclatureObject::Assign(source);
    ARTICLE_ID = measure->ARTICLE_ID;
    MEASURE_NAME_ID = measure->MEASURE_NAME_ID;
    FACTOR = measure->FACTOR;
    IS_ATOMIC = measure->IS_ATOMIC;
}

void TArticleMeasure::Clear()
{
    TNomenclatureObject::Clear();
    ARTICLE_ID = -1;
    MEASURE_NAME_ID = -1;
    FACTOR = 0;
    IS_ATOMIC = true;
}

void TArticleMeasure::LoadFromDataSet(const QSqlRecord &record)
{
    // The defaults here are 0, not the -1 that Clear uses. An ID that loads as 0 makes
    // SaveToNomUpdateTable create a temporary row.
    SetID(VarToIntDef(record.value(QStringLiteral("ID")), 0));
    ARTICLE_ID = VarToIntDef(record.value(QStringLiteral("ARTICLE_ID")), 0);
    MEASURE_NAME_ID = VarToIntDef(record.value(QStringLiteral("MEASURE_NAME_ID")), 0);
    FACTOR = VarToIntDef(record.value(QStringLiteral("FACTOR")), 0);
    // True only when the column text equals FlagText(true); any other text gives false.
    IS_ATOMIC = record.value(QStringLiteral("IS_ATOMIC")).toString() == FlagText(true);
}

void TArticleMeasure::StartAndExec(const QString &parameterSql, const QString &literalFormat,
                                        const QList<TStatementValue> &values, const QString &debugName)
{
    QString text = parameterSql;
    // Literal mode builds the whole text before the transaction starts, so a formatting failure is
    // logged and rethrown with nothing open to roll back.
    if (!UseParameters()) {
        try {
            text = LiteralStatement(literalFormat, values);
        } catch (const std::exception &e) {
            LogMessage(ClassName(), QString::fromUtf8(e.what()));
            throw;
        }
    }
    if (GetOptions().UseDebugMode)
        LogMessage(ClassName(), QStringLiteral("TArticleMeasure.SaveToNomUpdateTable.") + debugName
                                    + QStringLiteral(".SQL.Text=") + text);
    try {
        // On success the transaction stays open; the caller commits after reading the new ID or
        // after the copy.
        DM().StartTransaction();
        if (UseParameters()) {
            QSqlQuery query = DM().CreateQuery(text);
            BindStatementValues(query, values);
            DM().ExecQuery(query);
        } else {
            DM().QueueSQL(text); // sent with the new ID's question or the unit's end
        }
    } catch (...) {
        DM().RollbackTransaction();
        throw;
    }
}

qint32 TArticleMeasure::NewTempMeasureID()
{
    // ARTICLE_ID is written as 0, so the row belongs to no article until
    // TArticle::SetNewMeasuresFromTempMeasures attaches or deletes it through the copy's TEMP_ID.
    StartAndExec(kTempWithParameters, kTempWithLiterals,
                      {Integer(QStringLiteral("ARTICLE_ID"), 0), Integer(QStringLiteral("MEASURE_NAME_ID"), MEASURE_NAME_ID),
                       Integer(QStringLiteral("FACTOR"), FACTOR),
                       {QStringLiteral("IS_ATOMIC"), TFieldType::ftString, FlagText(IS_ATOMIC)}},
                      QStringLiteral("qryNewMeasures"));
    try {
        // In literal mode the insert was only queued, and asking for the new ID is what sends it.
        // That is why this read comes before the commit.
        const auto id = qint32(DM().GetLastInsertID());
        LogMessage(ClassName(), QStringLiteral("getNewTempMeasureID: Insert measures... ") + QString::number(id));
        DM().CommitTransaction();
        return id;
    } catch (...) {
        DM().RollbackTransaction();
        throw;
    }
}

void TArticleMeasure::SaveToNomUpdateTable(const TNomUpdateTablePrivateParams &)
{
    // Example: a measure with ID 12 is copied with TEMP_ID 0. One with ID 0 first gets a MEASURE
    // row, say 57, committed in its own transaction, and is then copied with ID 0 and TEMP_ID 57.
    const qint32 tempID = GetID() > 0 ? 0 : NewTempMeasureID();
    try {
        StartAndExec(kCopyWithParameters, kCopyWithLiterals,
                          {Integer(QStringLiteral("ACTION_REQUEST_ID"), ActionRequestID),
                           Integer(QStringLiteral("ID"), GetID()), Integer(QStringLiteral("ARTICLE_ID"), ARTICLE_ID),
                           Integer(QStringLiteral("MEASURE_NAME_ID"), MEASURE_NAME_ID),
                           Integer(QStringLiteral("FACTOR"), FACTOR),
                           {QStringLiteral("IS_ATOMIC"), TFieldType::ftString, FlagText(IS_ATOMIC)},
                           Integer(QStringLiteral("TEMP_ID"), tempID)},
                          QStringLiteral("qryUpdate"));
        // Commits the transaction that StartAndExec left open.
        DM().CommitTransaction();
    } catch (...) {
        DM().RollbackTransaction();
        // No copy names the temporary row: nothing would ever attach or remove it.
        if (tempID > 0) {
            // The delete runs after the rollback, outside any transaction. Its failure is only
            // logged, so the copy's own exception is the one rethrown.
            try {
                DM().ExecSQL(QStringLiteral("DELETE FROM MEASURE WHERE ID = ") + QString::number(tempID));
            } catch (const std::exception &e) {
                LogMessage(ClassName(), QString::fromUtf8(e.what()));
            }
        }
        throw;
    }
}

bool TArticleMeasure::LoadFromNomUpdateTable(qint32)
{
    return false;
}

bool TArticleMeasure::SaveToDB(QString &)
{
    return false;
}

bool TArticleMeasure::DeleteFromDB(qint32)
{
    return false;
}

bool TArticleMeasure::CheckConflicts(bool)
{
    return true;
}

void TArticleMeasure::ReadFromStream(IValueReader &reader)
{
    // Base fields first, then ID and the four columns, in the same order WriteToStream writes
    // them.
    TNomenclatureObject::ReadFromStream(reader);
    SetID(reader.ReadInteger());
    ARTICLE_ID = reader.ReadInteger();
    MEASURE_NAME_ID = reader.ReadInteger();
    FACTOR = reader.ReadInteger();
    IS_ATOMIC = reader.ReadBoolean();
}

void TArticleMeasure::WriteToStream(IValueWriter &writer) const
{
    // This order must match the reads in ReadFromStream that follow its base part.
    writer.WriteInteger(GetID());
    writer.WriteInteger(ARTICLE_ID);
    writer.WriteInteger(MEASURE_NAME_ID);
    writer.WriteInteger(FACTOR);
    writer.WriteBoolean(IS_ATOMIC);
}
