// The supplier's copy in NOM_UPDATE_SUPPLIER, kept on a connection of its own
// (the run's own during a dry run: TSideConnection).
#include "Supplier.h"

#include "db/DMBase.h"
#include "db/SideConnection.h"
#include "foundation/Errors.h"

#include <QSqlRecord>

#include <memory>

namespace {

const QString kCopyColumns = QStringLiteral(
    "INSERT INTO NOM_UPDATE_SUPPLIER (`ACTION_REQUEST_ID`, \r\n"
    "                                 `ID`, \r\n"
    "                                 `STICKER`, `NAME`, `DISCOUNT_METHOD`, `ADDRESS`, \r\n"
    "                                 `TEL`, `EMAIL`, `IS_TAX_REGISTERED`, `TAX_NO`, \r\n"
    "                 `BULSTAT`, `BANK_NAME`, `BANK_ACCOUNT`, `BRANCH_NO`, \r\n"
    "                 `BANK_ADDRESS`, `BANK_CODE`, `PHARMACY_CODE`, \r\n"
    "                                 `IBAN_BANK_CODE`, `IBAN_BANK_ACCOUNT`, `IBAN_VAT_ACCOUNT`, `VAT_ID`, "
    "`IS_NZOK_SUPPLIER`) \r\n"
    "VALUES                          ");
const QString kCopyParameters = QStringLiteral(
    "(:ACTION_REQUEST_ID, \r\n"
    "                                 :ID, \r\n"
    "                                 :STICKER, :NAME, :DISCOUNT_METHOD, :ADDRESS, \r\n"
    "                                 :TEL, :EMAIL, :IS_TAX_REGISTERED, :TAX_NO, \r\n"
    "                 :BULSTAT, :BANK_NAME, :BANK_ACCOUNT, :BRANCH_NO, \r\n"
    "                 :BANK_ADDRESS, :BANK_CODE, :PHARMACY_CODE, \r\n"
    "                                 :IBAN_BANK_CODE, :IBAN_BANK_ACCOUNT, :IBAN_VAT_ACCOUNT, :VAT_ID, "
    ":IS_NZOK_SUPPLIER)");
const QString kCopyLiterals = QStringLiteral(
    "(%d, \r\n"
    "                                 %d, \r\n"
    "                                 %s, %s, %d, %s, \r\n"
    "                                 %s, %s, %s, %s, \r\n"
    "                 %s, %s, %s, %s, \r\n"
    "                 %s, %s, %d, \r\n"
    "                                 %s, %s, %s, %s, %s)");

} // namespace

bool TSupplier::LoadFromNomUpdateTable(qint32 actionRequestID)
{
    const TSideConnection connection(DM(), GetOptions());
    QSqlQuery query = connection.Db().OpenQuery(
        QStringLiteral("SELECT * FROM nom_update_supplier WHERE ACTION_REQUEST_ID = ") + QString::number(actionRequestID));
    if (!query.next()) {
        Clear();
        return false;
    }
    LoadFromDataSet(query.record());
    return true;
}

void TSupplier::SaveToNomUpdateTable(const TNomUpdateTablePrivateParams &params)
{
    std::unique_ptr<TSideConnection> connection;
    try {
        // Connected before anything is written: without it no request row is raised.
        connection = std::make_unique<TSideConnection>(DM(), GetOptions());
        SaveActionRequestData(params);
        DM().FlushPending(); // the status rows fail here, not on the copy's connection
        const QList<TStatementValue> values =
            QList<TStatementValue>{{QStringLiteral("ACTION_REQUEST_ID"), TFieldType::ftInteger, ActionRequestID},
                                   {QStringLiteral("ID"), TFieldType::ftInteger, GetID()}}
            + StatementValues();
        Logged([&] {
            ExecNomStatement(connection->Db(), UseParameters(), kCopyColumns + kCopyParameters,
                             kCopyColumns + kCopyLiterals, values);
        });
        connection->CommitTransaction();
    } catch (...) {
        if (connection)
            Quietly([&] { connection->RollbackTransaction(); });
        // A supplier inserted for this very request must not stay in SUPPLIER
        // without it: the pharmacies would never learn of it, and a later list
        // would find its sticker and only update it.
        if (params.UpdateAction == 1 && params.IsProcessed && !IsNew())
            Quietly([&] {
                DeleteFromDB(GetID());
                TNomenclatureObject::SetID(-1);
            });
        throw;
    }
}
