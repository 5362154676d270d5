/*
 * Keeps one supplier's texts, codes and flags, and moves them between a SUPPLIER record and a
 * value stream. Texts and integers go through the two Put overloads. Database loads assign the
 * members directly. Clear and the constructor set the defaults. ReadFromStream mirrors
 * WriteToStream field by field, ending with Modified itself.
 */
#include "Supplier.h"

#include "ValueStream.h"
#include "db/DMBase.h"
#include "foundation/Errors.h"
#include "foundation/SqlText.h"
#include "foundation/VariantHelpers.h"

#include <QSqlRecord>

namespace {

// A text column of the record; NULL (or a missing column) gives empty text.
QString TextField(const QSqlRecord &record, const char *name)
{
    const QVariant value = record.value(QLatin1String(name));
    return !value.isValid() || VarIsNull(value) ? QString() : value.toString();
}

qint32 IntegerField(const QSqlRecord &record, const char *name)
{
    // NULL or a non-numeric value gives 0, so a NULL PHARMACY_CODE loads as 0, not the -1 that
    // Clear sets.
    return VarToIntDef(record.value(QLatin1String(name)), 0);
}

} // namespace

TSupplier::TSupplier(TDMBase &dm, const TOptions &options) : TNomenclatureObject(dm, options)
{
    TSupplier::Clear();
    // Cleared after Clear, so a new supplier starts unmodified.
    Modified = false;
}

void TSupplier::Put(QString &field, const QString &value, qsizetype longest)
{
    // Compared with the whole value: setting an over-long text again marks the supplier again.
    if (field == value)
        return;
    // A longest of 0 keeps the whole value: SetSticker("ABC") stores "AB", while SetAddress keeps
    // any length.
    field = longest > 0 ? value.left(longest) : value;
    Modified = true;
}

void TSupplier::Put(qint32 &field, qint32 value)
{
    // The same rule for integers, without any cut.
    if (field == value)
        return;
    field = value;
    Modified = true;
}

void TSupplier::SetID(qint32 value)
{
    // Checked against the old ID before the base setter replaces it.
    if (value != GetID())
        Modified = true;
    TNomenclatureObject::SetID(value);
}

void TSupplier::Clear()
{
    TNomenclatureObject::Clear();
    m_sticker.clear();
    m_name.clear();
    m_discountMethod = 0;
    m_address.clear();
    m_tel.clear();
    m_taxNo.clear();
    m_bulstat.clear();
    m_bankName.clear();
    m_bankAccount.clear();
    m_branchNo.clear();
    m_bankAddress.clear();
    m_bankCode.clear();
    // A cleared supplier counts as tax registered, and its pharmacy code -1 differs from the 0
    // that a NULL column loads.
    IsTaxRegistered = true;
    m_pharmacyCode = -1;
    m_ibanBankCode.clear();
    m_ibanBankAccount.clear();
    m_ibanVatAccount.clear();
    m_vatID.clear();
    m_email.clear();
    IsNZOKSupplier = false;
}

void TSupplier::Assign(const TNomenclatureObject *source)
{
    const auto *supplier = dynamic_cast<const TSupplier *>(source);
    KcAssert(supplier != nullptr, QStringLiteral("Invalid assign operation on TSupplier"));
    // Only the discount method goes through a setter, so among the supplier's own fields only its
    // change marks Modified; the rest are copied without comparison or cut.
    SetDiscountMethod(supplier->m_discountMethod);
    TNomenclatureObject::Assign(source);
    m_sticker = supplier->m_sticker;
    m_name = supplier->m_name;
    m_address = supplier->m_address;
    m_tel = supplier->m_tel;
    m_taxNo = supplier->m_taxNo;
    m_bulstat = supplier->m_bulstat;
    m_bankName = supplier->m_bankName;
    m_bankAccount = supplier->m_bankAccount;
    m_branchNo = supplier->m_branchNo;
    m_bankAddress = supplier->m_bankAddress;
    m_bankCode = supplier->m_bankCode;
    IsTaxRegistered = supplier->IsTaxRegistered;
    m_pharmacyCode = supplier->m_pharmacyCode;
    m_ibanBankCode = supplier->m_ibanBankCode;
    m_ibanBankAccount = supplier->m_ibanBankAccount;
    m_ibanVatAccount = supplier->m_ibanVatAccount;
    m_vatID = supplier->m_vatID;
    m_email = supplier->m_email;
    IsNZOKSupplier = supplier->IsNZOKSupplier;
}

void TSupplier::LoadFromDataSet(const QSqlRecord &record)
{
    TNomenclatureObject::LoadFromDataSet(record);
    m_name = TextField(record, "NAME");
    // Sticker, tax number and BULSTAT are trimmed; the other texts are kept as stored and are not
    // cut.
    m_sticker = TextField(record, "STICKER").trimmed();
    m_discountMethod = IntegerField(record, "DISCOUNT_METHOD");
    m_address = TextField(record, "ADDRESS");
    m_tel = TextField(record, "TEL");
    // IsTrueFlag decides both flags from their text; a NULL column gives empty text.
    IsTaxRegistered = IsTrueFlag(TextField(record, "IS_TAX_REGISTERED"));
    m_taxNo = TextField(record, "TAX_NO").trimmed();
    m_bulstat = TextField(record, "BULSTAT").trimmed();
    m_bankName = TextField(record, "BANK_NAME");
    m_bankAccount = TextField(record, "BANK_ACCOUNT");
    m_branchNo = TextField(record, "BRANCH_NO");
    m_bankAddress = TextField(record, "BANK_ADDRESS");
    m_bankCode = TextField(record, "BANK_CODE");
    m_pharmacyCode = IntegerField(record, "PHARMACY_CODE");
    m_ibanBankCode = TextField(record, "IBAN_BANK_CODE");
    m_ibanVatAccount = TextField(record, "IBAN_VAT_ACCOUNT");
    m_ibanBankAccount = TextField(record, "IBAN_BANK_ACCOUNT");
    m_vatID = TextField(record, "VAT_ID");
    m_email = TextField(record, "EMAIL");
    IsNZOKSupplier = IsTrueFlag(TextField(record, "IS_NZOK_SUPPLIER"));
}

bool TSupplier::DeleteFromDB(qint32 id)
{
    // Deletes by the argument, not by this supplier's ID, and answers true once ExecSQL returns.
    DM().ExecSQL(QStringLiteral("DELETE FROM SUPPLIER WHERE ID = ") + QString::number(id) + QLatin1Char(';'));
    return true;
}

void TSupplier::ReadFromStream(IValueReader &reader)
{
    TNomenclatureObject::ReadFromStream(reader);
    // Values go through the setters, so each difference marks Modified and texts are cut; the two
    // flags are assigned directly.
    SetID(reader.ReadInteger());
    SetSticker(reader.ReadString());
    SetName(reader.ReadString());
    SetDiscountMethod(reader.ReadInteger());
    SetAddress(reader.ReadString());
    SetTel(reader.ReadString());
    SetTaxNo(reader.ReadString());
    SetBulstat(reader.ReadString());
    SetBankName(reader.ReadString());
    SetBankAccount(reader.ReadString());
    SetBranchNo(reader.ReadString());
    SetBankAddress(reader.ReadString());
    SetBankCode(reader.ReadString());
    IsTaxRegistered = reader.ReadBoolean();
    SetPharmacyCode(reader.ReadInteger());
    SetIbanBankCode(reader.ReadString());
    SetIbanBankAccount(reader.ReadString());
    SetIbanVatAccount(reader.ReadString());
    SetVatID(reader.ReadString());
    SetEmail(reader.ReadString());
    IsNZOKSupplier = reader.ReadBoolean();
    // Last, so the stored flag wins over what the setters set.
    Modified = reader.ReadBoolean();
}

void TSupplier::WriteToStream(IValueWriter &writer) const
{
    // This field order must stay the one ReadFromStream reads, since the stream carries no names.
    writer.WriteInteger(GetID());
    writer.WriteString(m_sticker);
    writer.WriteString(m_name);
    writer.WriteInteger(m_discountMethod);
    writer.WriteString(m_address);
    writer.WriteString(m_tel);
    writer.WriteString(m_taxNo);
    writer.WriteString(m_bulstat);
    writer.WriteString(m_bankName);
    writer.WriteString(m_bankAccount);
    writer.WriteString(m_branchNo);
    writer.WriteString(m_bankAddress);
    writer.WriteString(m_bankCode);
    writer.WriteBoolean(IsTaxRegistered);
    writer.WriteInteger(m_pharmacyCode);
    writer.WriteString(m_ibanBankCode);
    writer.WriteString(m_ibanBankAccount);
    writer.WriteString(m_ibanVatAccount);
    writer.WriteString(m_vatID);
    writer.WriteString(m_email);
    writer.WriteBoolean(IsNZOKSupplier);
    // Written last and read last, so a reader ends up with the writer's flag.
    writer.WriteBoolean(Modified);
}
