/*
 * Keeps one unit-of-measure name and maps it between MEASURE_NAME, the request copy in
 * NOM_UPDATE_MEASURE_NAME and the value stream. Values supplies the NAME and SHORT_NAME pairs that
 * the insert, the update and the copy all write, so a new column needs adding in one place.
 * SaveToDB writes the live row on the object's connection. SaveToNomUpdateTable writes the request
 * rows and the copy together through WriteRequestAndCopy.
 */
#include "MeasureName.h"

#include "NomStatement.h"
#include "ValueStream.h"
#include "db/DMBase.h"
#include "foundation/Errors.h"

#include <QSqlRecord>

namespace {

const QString kInsertCopyWithParameters =
    QStringLiteral("INSERT INTO NOM_UPDATE_MEASURE_NAME (ACTION_REQUEST_ID, ID, NAME, SHORT_NAME) \r\n"
                   "VALUES                              (:ACTION_REQUEST_ID, :ID, :NAME, :SHORT_NAME)");
// The %d, %d, %s, %s placeholders take the values in list order, so SaveToNomUpdateTable must
// build its list as the request ID, the ID, then Values().
const QString kInsertCopyWithLiterals =
    QStringLiteral("INSERT INTO NOM_UPDATE_MEASURE_NAME (ACTION_REQUEST_ID, ID, NAME, SHORT_NAME) \r\n"
                   "VALUES                              (%d,                %d, %s,   %s)");

} // namespace

TMeasureName::TMeasureName(TDMBase &dm, const TOptions &options) : TNomenclatureObject(dm, options)
{
    // Qualified call, so the names start empty and ID and ActionRequestID start at -1.
    TMeasureName::Clear();
}

void TMeasureName::Assign(const TNomenclatureObject *source)
{
    const auto *name = dynamic_cast<const TMeasureName *>(source);
    KcAssert(name != nullptr, QStringLiteral("Invalid assign operation on TMeasureName!"));
    TNomenclatureObject::Assign(source);
    ANAME = name->ANAME;
    SHORT_NAME = name->SHORT_NAME;
}

void TMeasureName::Clear()
{
    TNomenclatureObject::Clear();
    ANAME.clear();
    SHORT_NAME.clear();
}

void TMeasureName::LoadFromDataSet(const QSqlRecord &record)
{
    TNomenclatureObject::LoadFromDataSet(record);
    ANAME = record.value(QStringLiteral("NAME")).toString();
    SHORT_NAME = record.value(QStringLiteral("SHORT_NAME")).toString();
}

bool TMeasureName::LoadFromNomUpdateTable(qint32 actionRequestID)
{
    return LoadFromRequestCopy(*this, QStringLiteral("SELECT * FROM nom_update_measure_name WHERE ACTION_REQUEST_ID = "),
                               actionRequestID);
}

QList<TStatementValue> TMeasureName::Values() const
{
    // TextValue turns a null name into an empty text, so neither column is ever written as NULL.
    return {{QStringLiteral("NAME"), TFieldType::ftString, TextValue(ANAME)},
            {QStringLiteral("SHORT_NAME"), TFieldType::ftString, TextValue(SHORT_NAME)}};
}

bool TMeasureName::SaveToDB(QString &)
{
    try {
        // This check also runs for a new object; its ID of -1 matches no row.
        const bool stored = DM().HasRecords(QStringLiteral("SELECT ID FROM MEASURE_NAME WHERE ID = ") +
                                            QString::number(GetID()));
        if (GetID() != -1 && !stored)
            return true; // the row is gone: nothing to update
        if (GetID() == -1) {
            try {
                ExecNomStatement(DM(), UseParameters(),
                                 QStringLiteral("INSERT INTO MEASURE_NAME (NAME, SHORT_NAME) VALUES (:NAME, :SHORT_NAME)"),
                                 QStringLiteral("INSERT INTO MEASURE_NAME (NAME, SHORT_NAME) VALUES (%s, %s)"), Values());
                SetID(qint32(DM().GetLastInsertID()));
            } catch (...) {
                // If the insert or the reading of its ID fails, the object stays new, so a later
                // save inserts again.
                SetID(-1);
                throw;
            }
        } else {
            ExecNomStatement(
                DM(), UseParameters(),
                QStringLiteral("UPDATE MEASURE_NAME SET NAME = :NAME, SHORT_NAME = :SHORT_NAME WHERE ID = :ID"),
                QStringLiteral("UPDATE MEASURE_NAME SET NAME = %s, SHORT_NAME = %s WHERE ID = %d"),
                Values() << TStatementValue{QStringLiteral("ID"), TFieldType::ftInteger, GetID()});
        }
        DM().CommitTransaction();
        return true;
    } catch (...) {
        // A failure is rolled back and passed on; `errorText` is never filled.
        DM().RollbackTransaction();
        throw;
    }
}

void TMeasureName::SaveToNomUpdateTable(const TNomUpdateTablePrivateParams &params)
{
    // Passing true gives the request rows and the copy a transaction of their own, and they are
    // committed together.
    WriteRequestAndCopy(*this, params, true, [this] {
        ExecNomStatement(DM(), UseParameters(), kInsertCopyWithParameters, kInsertCopyWithLiterals,
                         QList<TStatementValue>{{QStringLiteral("ACTION_REQUEST_ID"), TFieldType::ftInteger, ActionRequestID},
                                                {QStringLiteral("ID"), TFieldType::ftInteger, GetID()}}
                             + Values());
    });
}

bool TMeasureName::DeleteFromDB(qint32 id)
{
    DM().ExecSQL(QStringLiteral("DELETE FROM MEASURE_NAME WHERE ID = ") + QString::number(id));
    // Answers true whether or not a row with that ID existed.
    return true;
}

bool TMeasureName::CheckConflicts(bool)
{
    return true;
}

void TMeasureName::ReadFromStream(IValueReader &reader)
{
    // The base clears ID and ActionRequestID first. The fields then follow in the order
    // WriteToStream writes them: ID, NAME, SHORT_NAME.
    TNomenclatureObject::ReadFromStream(reader);
    SetID(reader.ReadInteger());
    ANAME = reader.ReadString();
    SHORT_NAME = reader.ReadString();
}

void TMeasureName::WriteToStream(IValueWriter &writer) const
{
    writer.WriteInteger(GetID());
    writer.WriteString(ANAME);
    writer.WriteString(SHORT_NAME);
}
