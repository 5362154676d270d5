/*
 * Holds a producer's thirteen texts and its active flag, and moves them between the PRODUCER
 * table, its request copy in NOM_UPDATE_PRODUCER and a value stream. kColumns ties each
 * TProducerText to its column name and length. Values() turns the current state into the named
 * values that the insert, update and copy statements share. Each statement comes in a parameter
 * form and a printf-style literal form. ReadFromStream expects the order that WriteToStream
 * writes: ID, active flag, then the texts in enum order.
 */
#include "Producer.h"

#include "NomStatement.h"
#include "ValueStream.h"
#include "db/DMBase.h"
#include "foundation/Errors.h"
#include "foundation/SqlText.h"

#include <QSqlRecord>

namespace {

struct TProducerColumn
{
    // Column name, used both to read the record and as the statement value's name.
    QLatin1String name;
    // Longest text SetText keeps; LoadFromDataSet does not cut to it.
    int maxLength;
};

// Column and longest stored value of each text, in TProducerText order.
const std::array<TProducerColumn, ptTextCount> kColumns = {{
    {QLatin1String("NAME"), 100},
    {QLatin1String("ADDRESS"), 200},
    {QLatin1String("TEL"), 20},
    {QLatin1String("EMAIL"), 50},
    {QLatin1String("TAX_NO"), 10},
    {QLatin1String("BULSTAT"), 10},
    {QLatin1String("BANK_NAME"), 100},
    {QLatin1String("BANK_ACCOUNT"), 100},
    {QLatin1String("BANK_CODE"), 8},
    {QLatin1String("IBAN_BANK_CODE"), 8},
    {QLatin1String("IBAN_BANK_ACCOUNT"), 22},
    {QLatin1String("IBAN_VAT_ACCOUNT"), 22},
    {QLatin1String("VAT_ID"), 20},
}};

// Parameter form of the insert; its column list puts IS_ACTIVE fifth, which is why SaveToDB moves
// it in the value list.
const QString kInsertWithParameters = QStringLiteral(
    "INSERT INTO PRODUCER (NAME, ADDRESS, TEL, EMAIL, IS_ACTIVE, TAX_NO, BULSTAT, BANK_NAME, BANK_ACCOUNT, BANK_CODE, "
    "IBAN_BANK_CODE, IBAN_BANK_ACCOUNT, IBAN_VAT_ACCOUNT, VAT_ID) \rVALUES (:NAME, :ADDRESS, :TEL, :EMAIL, :IS_ACTIVE, "
    ":TAX_NO, :BULSTAT, :BANK_NAME, :BANK_ACCOUNT, :BANK_CODE, :IBAN_BANK_CODE, :IBAN_BANK_ACCOUNT, :IBAN_VAT_ACCOUNT, "
    ":VAT_ID)");
// Literal form: fourteen %s slots, one per value of the reordered list.
const QString kInsertWithLiterals = QStringLiteral(
    "INSERT INTO PRODUCER (NAME, ADDRESS, TEL, EMAIL, IS_ACTIVE, TAX_NO, BULSTAT, BANK_NAME, BANK_ACCOUNT, BANK_CODE, "
    "IBAN_BANK_CODE, IBAN_BANK_ACCOUNT, IBAN_VAT_ACCOUNT, VAT_ID) \rVALUES (%s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, "
    "%s, %s, %s)");
// Follows the order Values() produces, NAME then IS_ACTIVE, with ID bound last.
const QString kUpdateWithParameters = QStringLiteral(
    "UPDATE PRODUCER SET\r  NAME=:NAME,\r  IS_ACTIVE=:IS_ACTIVE,\r  ADDRESS=:ADDRESS,\r  TEL=:TEL,\r  EMAIL=:EMAIL,\r"
    "  TAX_NO=:TAX_NO,\r  BULSTAT=:BULSTAT,\r  BANK_NAME=:BANK_NAME,\r  BANK_ACCOUNT=:BANK_ACCOUNT,\r"
    "  BANK_CODE=:BANK_CODE,\r  IBAN_BANK_CODE=:IBAN_BANK_CODE,\r  IBAN_BANK_ACCOUNT=:IBAN_BANK_ACCOUNT,\r"
    "  IBAN_VAT_ACCOUNT=:IBAN_VAT_ACCOUNT,\r  VAT_ID=:VAT_ID \rWHERE ID=:ID");
// Fourteen %s for Values() and a final %d for the appended ID, fifteen values in all.
const QString kUpdateWithLiterals = QStringLiteral(
    "UPDATE PRODUCER SET\r  NAME=%s,\r  IS_ACTIVE=%s,\r  ADDRESS=%s,\r  TEL=%s,\r  EMAIL=%s,\r  TAX_NO=%s,\r"
    "  BULSTAT=%s,\r  BANK_NAME=%s,\r  BANK_ACCOUNT=%s,\r  BANK_CODE=%s,\r  IBAN_BANK_CODE=%s,\r"
    "  IBAN_BANK_ACCOUNT=%s,\r  IBAN_VAT_ACCOUNT=%s,\r  VAT_ID=%s \rWHERE ID=%d");
// Column list and VALUES keyword shared by both copy forms; the line breaks and spaces inside are
// only layout.
const QString kCopyColumns = QStringLiteral(
    "INSERT INTO NOM_UPDATE_PRODUCER (`ACTION_REQUEST_ID`, \r\n                                 `ID`, `NAME`, "
    "`IS_ACTIVE`, \r\n                                 `ADDRESS`, `TEL`, `EMAIL`, `TAX_NO`, `BULSTAT`, `BANK_NAME`, "
    "`BANK_ACCOUNT`, \r\n                                 `BANK_CODE`, `IBAN_BANK_CODE`, `IBAN_BANK_ACCOUNT`, "
    "`IBAN_VAT_ACCOUNT`, `VAT_ID`) \r\nVALUES                          ");
// ACTION_REQUEST_ID and ID come first, then the fourteen values of Values(), matching the list
// SaveToNomUpdateTable builds.
const QString kCopyWithParameters =
    kCopyColumns
    + QStringLiteral("(:ACTION_REQUEST_ID, \r\n                                 :ID, :NAME, :IS_ACTIVE,\r\n"
                     "                                 :ADDRESS, :TEL, :EMAIL, :TAX_NO, :BULSTAT, :BANK_NAME, "
                     ":BANK_ACCOUNT, \r\n                                 :BANK_CODE, :IBAN_BANK_CODE, "
                     ":IBAN_BANK_ACCOUNT, :IBAN_VAT_ACCOUNT, :VAT_ID)");
// Two %d for the request and producer IDs, then fourteen %s: sixteen slots.
const QString kCopyWithLiterals =
    kCopyColumns
    + QStringLiteral("(%d, \r\n                                 %d, %s, %s,\r\n                                 %s, %s, "
                     "%s, %s, %s, %s, %s, \r\n                                 %s, %s, %s, %s, %s)");

// An integer statement value, used for ID and ACTION_REQUEST_ID.
TStatementValue IdValue(const QString &name, qint32 id)
{
    return {name, TFieldType::ftInteger, id};
}

} // namespace

TProducer::TProducer(TDMBase &dm, const TOptions &options) : TNomenclatureObject(dm, options)
{
    TProducer::Clear();
    // Cleared after Clear, so a new producer starts unmodified whatever the base Clear did.
    Modified = false;
}

void TProducer::SetText(TProducerText field, const QString &value)
{
    // Compared before cutting, so an over-long value never equals its stored cut form: setting a
    // 25-character telephone twice keeps its first 20 characters and marks Modified both times.
    if (value == m_texts.at(field))
        return;
    Modified = true;
    // QString::left returns the whole text when it is shorter than the limit.
    m_texts.at(field) = value.left(kColumns.at(field).maxLength);
}

void TProducer::SetIsActive(bool value)
{
    // Modified is only raised here, never cleared.
    if (value != m_isActive)
        Modified = true;
    m_isActive = value;
}

void TProducer::SetID(qint32 value)
{
    // Compared before the base setter replaces the old ID.
    if (value != GetID())
        Modified = true;
    TNomenclatureObject::SetID(value);
}

void TProducer::Assign(const TNomenclatureObject *source)
{
    const auto *producer = dynamic_cast<const TProducer *>(source);
    // Any other class of source fails the assertion before anything is copied.
    KcAssert(producer != nullptr, QStringLiteral("Invalid assign operation on TProducer"));
    TNomenclatureObject::Assign(source);
    // Through SetText, so each differing text marks Modified and is cut to its column length.
    for (int field = 0; field < ptTextCount; ++field)
        SetText(TProducerText(field), producer->Text(TProducerText(field)));
}

void TProducer::Clear()
{
    TNomenclatureObject::Clear();
    // m_isActive and Modified are left as they are.
    for (QString &text : m_texts)
        text.clear();
}

void TProducer::LoadFromDataSet(const QSqlRecord &record)
{
    TNomenclatureObject::LoadFromDataSet(record);
    // Any other stored text, NULL included, reads as inactive.
    m_isActive = record.value(QStringLiteral("IS_ACTIVE")).toString() == FlagText(true);
    // Assigned directly, without SetText: no cut and no Modified.
    for (int field = 0; field < ptTextCount; ++field)
        m_texts.at(field) = record.value(kColumns.at(field).name).toString();
    // Only the tax number and BULSTAT lose surrounding whitespace; the other texts stay as stored.
    m_texts.at(ptTaxNo) = m_texts.at(ptTaxNo).trimmed();
    m_texts.at(ptBulstat) = m_texts.at(ptBulstat).trimmed();
}

bool TProducer::LoadFromNomUpdateTable(qint32 actionRequestID)
{
    // The query stops before its last operand; LoadFromRequestCopy receives the request number
    // separately.
    return LoadFromRequestCopy(*this, QStringLiteral("SELECT * FROM nom_update_producer WHERE ACTION_REQUEST_ID = "),
                               actionRequestID);
}

QList<TStatementValue> TProducer::Values() const
{
    // The name goes through TextValue rather than the empty-to-NULL rule that the loop applies to
    // the other texts.
    QList<TStatementValue> values{{QStringLiteral("NAME"), TFieldType::ftString, TextValue(ProdName())},
                                  {QStringLiteral("IS_ACTIVE"), TFieldType::ftString, FlagText(m_isActive)}};
    // Starts at ptAddress because the name is already listed; the result is NAME, IS_ACTIVE,
    // ADDRESS, TEL, and so on up to VAT_ID, fourteen values.
    for (int field = ptAddress; field < ptTextCount; ++field) {
        const QString &text = m_texts.at(field);
        // An empty text becomes a null QVariant typed as a string.
        values << TStatementValue{kColumns.at(field).name, TFieldType::ftString,
                                  text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text)};
    }
    return values;
}

bool TProducer::SaveToDB(QString &errorText)
{
    errorText.clear();
    try {
        // Asked before the branch, but only the update path uses the answer.
        const bool stored =
            DM().HasRecords(QStringLiteral("SELECT ID FROM PRODUCER WHERE ID = ") + QString::number(GetID()));
        // ID -1 marks a producer not yet stored.
        if (GetID() == -1) {
            QList<TStatementValue> values = Values();
            // NAME, IS_ACTIVE, ADDRESS, TEL, EMAIL, … becomes NAME, ADDRESS, TEL, EMAIL,
            // IS_ACTIVE, …, matching the insert's column list.
            values.move(1, 4); // IS_ACTIVE comes after EMAIL in the insert
            ExecNomStatement(DM(), UseParameters(), kInsertWithParameters, kInsertWithLiterals, values);
            // The insert ID is narrowed to qint32.
            TNomenclatureObject::SetID(qint32(DM().GetLastInsertID())); // a stored ID is no change
        } else if (stored) {
            // The ID is appended after the fourteen values to fill the WHERE clause.
            ExecNomStatement(DM(), UseParameters(), kUpdateWithParameters, kUpdateWithLiterals,
                             Values() << IdValue(QStringLiteral("ID"), GetID()));
        }
        // Also answered when the ID names no stored row and nothing was written.
        return true;
    } catch (const std::exception &e) {
        // Any std::exception from the query or a statement lands here; the message comes from
        // RollbackAfterFailure.
        errorText = RollbackAfterFailure(DM(), e);
        return false;
    }
}

void TProducer::SaveToNomUpdateTable(const TNomUpdateTablePrivateParams &params)
{
    // Request and copy are committed together: in a transaction of its own
    // when the caller has none open (starting one then commits nothing of the
    // caller's), else in the caller's, which is committed at the end.
    WriteRequestAndCopy(*this, params, !DM().InTransaction(), [this] {
        // Request number and producer ID go ahead of Values(), sixteen values in the copy's column
        // order.
        ExecNomStatement(DM(), UseParameters(), kCopyWithParameters, kCopyWithLiterals,
                         QList<TStatementValue>{IdValue(QStringLiteral("ACTION_REQUEST_ID"), ActionRequestID),
                                                IdValue(QStringLiteral("ID"), GetID())}
                             + Values());
    });
}

bool TProducer::DeleteFromDB(qint32 id)
{
    // Deletes by the argument, not by this producer's ID.
    DM().ExecSQL(QStringLiteral("DELETE FROM PRODUCER WHERE ID = ") + QString::number(id) + QLatin1Char(';'));
    return true;
}

bool TProducer::CheckConflicts(bool)
{
    // Producers are not checked for clashes; every save may go ahead.
    return true;
}

void TProducer::ReadFromStream(IValueReader &reader)
{
    TNomenclatureObject::ReadFromStream(reader);
    // Through the setters, so a differing value marks Modified and texts are cut to length.
    SetID(reader.ReadInteger());
    SetIsActive(reader.ReadBoolean());
    for (int field = 0; field < ptTextCount; ++field)
        SetText(TProducerText(field), reader.ReadString());
}

void TProducer::WriteToStream(IValueWriter &writer) const
{
    // Same order that ReadFromStream reads after its base part: ID, flag, then the texts in enum
    // order.
    writer.WriteInteger(GetID());
    writer.WriteBoolean(m_isActive);
    for (const QString &text : m_texts)
        writer.WriteString(text);
}
