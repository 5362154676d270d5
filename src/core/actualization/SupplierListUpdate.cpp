// The NZOK suppliers: listed suppliers are NZOK suppliers, new ones are
// raised as supplier requests.
#include "ActualizationNZOK.h"

#include "RecordFile.h"
#include "business/Supplier.h"
#include "db/DMBase.h"
#include "foundation/Errors.h"

void TActualizationNZOK::UpdateSuppliers(const QString &copy, const QDate &)
{
    // Read once and kept current with the suppliers this file creates; a
    // supplier without a sticker (NULL) is found by no record, as
    // "STICKER = :STICKER" finds none.
    TCollatedMap stickers;
    stickers.Load(m_db, QStringLiteral("SELECT ID, STICKER FROM SUPPLIER ORDER BY ID"));
    TRecordFormat format =
        ResettingList(QStringLiteral("Актуализация на доставчици ..."), QLatin1Char('|'), 3,
                      QStringLiteral("UPDATE SUPPLIER SET IS_NZOK_SUPPLIER = 'F' WHERE IS_NZOK_SUPPLIER = 'T';"));
    format.widths = {{1, 100, QLatin1String("SUPPLIER.NAME")}, {2, 2, QLatin1String("SUPPLIER.STICKER")}};
    ReadRecordFile(m_ui, copy, format, [&](const QStringList &fields, int) {
        const QString &name = fields.at(1);
        const QString &sticker = fields.at(2);
        const int id = stickers.Find(sticker);
        if (id != -1) {
            QueueStatement(TDMBase::BuildLiteralSQL(
                               QStringLiteral("UPDATE SUPPLIER SET NAME=:NAME, IS_NZOK_SUPPLIER='T' WHERE ID=:ID;"),
                               {QStringLiteral("NAME"), QStringLiteral("ID")},
                               {TFieldType::ftString, TFieldType::ftInteger}, {name, id}),
                           {});
            return;
        }
        FlushStatements();
        TSupplier supplier(m_db, m_options);
        supplier.SetSticker(sticker);
        supplier.SetName(name);
        supplier.SetDiscountMethod(1);
        supplier.IsTaxRegistered = true;
        supplier.IsNZOKSupplier = true;
        QString error;
        if (!TNomenclatureObject::CreateActionRequest(supplier, QStringLiteral("акт. НЗОК - нов доставчик"), 0, error))
            throw EKCentralError(QStringLiteral("Грешка при създаване на заявка за нова доставчик ") + supplier.Name() +
                                 QStringLiteral(" \r\n") + error);
        stickers.Insert(supplier.Sticker(), supplier.GetID());
    });
    FlushStatements();
}
