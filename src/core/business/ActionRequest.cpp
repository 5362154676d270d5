// Raising an action request for a nomenclature object.
#include "NomenclatureObject.h"

#include "db/DMBase.h"
#include "db/WholeTransaction.h"
#include "foundation/PrintfFormat.h"
#include "foundation/ServicesData.h"
#include "foundation/SqlText.h"

#include <QScopeGuard>

namespace {

const QString kInsertWithParameters = QStringLiteral(
    "INSERT INTO ACTION_REQUEST (NOM_ID, ACTION_ID, ACTION_DATE, SYNC_REQUIRED, IS_PROCESSED, REMARK, PHARM_ID, "
    "NOM_KEY, PROCESS_DATE, USER_ID, DEST_PHARM_ID) \r\n  VALUES (:NOM_ID, :ACTION_ID, :ACTION_DATE, :SYNC_REQUIRED, "
    ":IS_PROCESSED, :REMARK, :PHARM_ID, :NOM_KEY, :PROCESS_DATE, :USER_ID, :DEST_PHARM_ID);");

const QString kInsertWithLiterals = QStringLiteral(
    "INSERT INTO ACTION_REQUEST (NOM_ID, ACTION_ID, ACTION_DATE, SYNC_REQUIRED, IS_PROCESSED, REMARK, PHARM_ID, "
    "NOM_KEY, PROCESS_DATE, USER_ID, DEST_PHARM_ID) \r\n  VALUES (%d,      %d,         %s,           %s,             "
    "%s,            %s,      %d,        %d,       %s,            %d,       %s);");

const QString kInsertStatusRows = QStringLiteral(
    "INSERT INTO `ACTION_REQUEST_STATUS` \r\nSELECT \r\n  %d as ACTION_REQUEST_ID, \r\n  P.ID as PHARM_ID, \r\n"
    "  0 as REQUEST_STATUS, \r\n  CURRENT_TIMESTAMP as MODIFY_DATE \r\nFROM PHARMACY P \r\nWHERE (P.`ID` > 0) ");

// Now, to the second: the form in which date-times are written.
QDateTime Now()
{
    const QDateTime now = QDateTime::currentDateTime();
    return now.addMSecs(-now.time().msec());
}

} // namespace

void TNomenclatureObject::SaveActionRequestData(const TNomUpdateTablePrivateParams &p)
{
    const int nomID = NomObjectID(*this);
    const bool syncRequired = p.UpdateAction == 3 || (p.UpdateAction == 2 && SyncRequiredOnUpdate());
    const QString syncFlag = FlagText(syncRequired);
    const QDateTime actionDate = p.ActionDate.isValid() ? p.ActionDate : Now();

    if (UseParameters()) {
        QSqlQuery query = m_dm.CreateQuery(kInsertWithParameters);
        TDMBase::SetParam(query, QStringLiteral("NOM_ID"), nomID, TFieldType::ftInteger);
        TDMBase::SetParam(query, QStringLiteral("ACTION_ID"), int(p.UpdateAction), TFieldType::ftInteger);
        TDMBase::SetDateTimeParam(query, QStringLiteral("ACTION_DATE"), actionDate);
        TDMBase::SetParam(query, QStringLiteral("SYNC_REQUIRED"), syncFlag, TFieldType::ftString);
        TDMBase::SetParam(query, QStringLiteral("IS_PROCESSED"), FlagText(false), TFieldType::ftString);
        TDMBase::SetParam(query, QStringLiteral("REMARK"), p.Remark, TFieldType::ftString);
        TDMBase::SetParam(query, QStringLiteral("PHARM_ID"), p.PharmID, TFieldType::ftInteger);
        TDMBase::SetParam(query, QStringLiteral("NOM_KEY"), GetID(), TFieldType::ftInteger);
        if (p.ProcessDate.isValid())
            TDMBase::SetDateTimeParam(query, QStringLiteral("PROCESS_DATE"), p.ProcessDate);
        else
            TDMBase::SetParam(query, QStringLiteral("PROCESS_DATE"), QVariant(QMetaType(QMetaType::QDateTime)),
                              TFieldType::ftDateTime);
        TDMBase::SetParam(query, QStringLiteral("USER_ID"), p.AppUserID, TFieldType::ftInteger);
        TDMBase::SetParam(query, QStringLiteral("DEST_PHARM_ID"),
                          p.DestPharmID >= 1 ? QVariant(p.DestPharmID) : QVariant(QMetaType(QMetaType::Int)),
                          TFieldType::ftInteger);
        m_dm.ExecQuery(query);
    } else {
        // The values are in the text: it runs as it stands, with no placeholder parsing.
        m_dm.QueueSQL(FormatPrintf(kInsertWithLiterals,
                                  {nomID, int(p.UpdateAction), SQLQuote(DateTimeToSQL(actionDate)), SQLQuote(syncFlag),
                                   SQLQuote(FlagText(false)), SQLQuote(p.Remark), p.PharmID, GetID(),
                                   QStringLiteral("CURRENT_TIMESTAMP"), p.AppUserID,
                                   p.DestPharmID > 0 ? QString::number(p.DestPharmID) : QStringLiteral("NULL")}));
    }

    ActionRequestID = qint32(m_dm.GetLastInsertID());
    NoteUnitRequest(m_dm, ActionRequestID);
    // Sent with the next writes; the caller's step or unit sees its error.
    m_dm.QueueSQL(FormatPrintf(kInsertStatusRows, {ActionRequestID}));
}

bool TNomenclatureObject::CreateActionRequest(TNomenclatureObject &object, const QString &remark, qint32 destPharmID,
                                              QString &errorText)
{
    errorText.clear();
    const qint32 requestBefore = object.ActionRequestID;
    const qint32 idBefore = object.GetID();
    try {
        // The live rows of a new object, the request, its status rows, its
        // copy and its script files: all of them or nothing.
        TWholeTransaction unit(object.DM());
        TNomUpdateTablePrivateParams params;
        params.PharmID = 0;
        params.UpdateAction = object.GetID() == -1 ? 1 : 2;
        params.Remark = remark;
        params.DestPharmID = destPharmID;
        if (params.UpdateAction == 1) {
            // A new object goes into the live tables first, which gives it its ID.
            // If that fails there is no object to request: no request is written.
            object.SaveWritesMayWait = true;
            const auto saved = qScopeGuard([&object] { object.SaveWritesMayWait = false; });
            params.IsProcessed = object.SaveToDB(errorText);
            if (!params.IsProcessed) {
                if (errorText.isEmpty())
                    errorText = QStringLiteral("Обектът не беше записан в централната база данни.");
                return false;
            }
        }
        params.ActionDate = Now();
        params.AppUserID = 0;
        if (params.IsProcessed)
            params.ProcessDate = params.ActionDate;
        object.SaveToNomUpdateTable(params);
        unit.Commit();
        return true;
    } catch (const std::exception &e) {
        errorText = QString::fromUtf8(e.what());
    } catch (...) {
        errorText = QStringLiteral("Неочаквана грешка при създаване на заявка.");
    }
    // Nothing of the request was kept, not even the live rows of a new object.
    object.ActionRequestID = requestBefore;
    if (idBefore == -1 && object.GetID() != -1)
        object.TNomenclatureObject::SetID(-1);
    return false;
}
