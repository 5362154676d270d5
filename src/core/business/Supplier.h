#pragma once

#include "NomenclatureObject.h"
#include "NomStatement.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One row of SUPPLIER, a wholesaler that delivers to the chain; its request
// copy goes to NOM_UPDATE_SUPPLIER. The pharmacies know a supplier by its
// sticker, a two-letter code that must be unique among suppliers.
//
// The setters of the texts and integers set Modified when the value differs
// and cut the texts to their column's longest stored value; the two flags and
// Modified itself are plain members. Values read from the database bypass the setters.
class TSupplier : public TNomenclatureObject
{
public:
    TSupplier(TDMBase &dm, const TOptions &options);

    QString ClassName() const override { return QStringLiteral("TSupplier"); }

    // Copies every property except Modified; the source must be a supplier.
    void Assign(const TNomenclatureObject *source) override;
    void SetID(qint32 value) override;
    void LoadFromDataSet(const QSqlRecord &record) override;
    // Deletes the SUPPLIER row `id`.
    bool DeleteFromDB(qint32 id) override;
    // The base part, then every property to its empty value; Modified is kept.
    void Clear() override;
    // Reads the copy on a connection of its own.
    bool LoadFromNomUpdateTable(qint32 actionRequestID) override;
    // Inserts (and takes the new ID) or updates in a transaction of its own;
    // a supplier whose row is gone is not written again and answers false.
    bool SaveToDB(QString &errorText) override;
    // The request rows on the supplier's connection, then the copy on a
    // connection of its own, committed there. When the copy of a supplier just
    // inserted for the request fails, its SUPPLIER row is removed again.
    void SaveToNomUpdateTable(const TNomUpdateTablePrivateParams &params) override;
    // True when the sticker is free: no other supplier has it, neither in
    // SUPPLIER nor in an unprocessed supplier request. `flag` is not used.
    bool CheckConflicts(bool flag) override;
    void ReadFromStream(IValueReader &reader) override;
    void WriteToStream(IValueWriter &writer) const override;

    const QString &Sticker() const { return m_sticker; }
    const QString &Name() const { return m_name; }
    qint32 DiscountMethod() const { return m_discountMethod; }
    const QString &Address() const { return m_address; }
    const QString &Tel() const { return m_tel; }
    const QString &TaxNo() const { return m_taxNo; }
    const QString &Bulstat() const { return m_bulstat; }
    const QString &BankName() const { return m_bankName; }
    const QString &BankAccount() const { return m_bankAccount; }
    const QString &BranchNo() const { return m_branchNo; }
    const QString &BankAddress() const { return m_bankAddress; }
    const QString &BankCode() const { return m_bankCode; }
    qint32 PharmacyCode() const { return m_pharmacyCode; }
    const QString &IbanBankCode() const { return m_ibanBankCode; }
    const QString &IbanBankAccount() const { return m_ibanBankAccount; }
    const QString &IbanVatAccount() const { return m_ibanVatAccount; }
    const QString &VatID() const { return m_vatID; }
    const QString &Email() const { return m_email; }

    void SetSticker(const QString &value) { Put(m_sticker, value, 2); }
    void SetName(const QString &value) { Put(m_name, value, 100); }
    void SetDiscountMethod(qint32 value) { Put(m_discountMethod, value); }
    void SetAddress(const QString &value) { Put(m_address, value); }
    void SetTel(const QString &value) { Put(m_tel, value, 20); }
    void SetTaxNo(const QString &value) { Put(m_taxNo, value, 10); }
    void SetBulstat(const QString &value) { Put(m_bulstat, value, 10); }
    void SetBankName(const QString &value) { Put(m_bankName, value); }
    void SetBankAccount(const QString &value) { Put(m_bankAccount, value); }
    void SetBranchNo(const QString &value) { Put(m_branchNo, value); }
    void SetBankAddress(const QString &value) { Put(m_bankAddress, value); }
    void SetBankCode(const QString &value) { Put(m_bankCode, value); }
    void SetPharmacyCode(qint32 value) { Put(m_pharmacyCode, value); }
    void SetIbanBankCode(const QString &value) { Put(m_ibanBankCode, value); }
    void SetIbanBankAccount(const QString &value) { Put(m_ibanBankAccount, value); }
    void SetIbanVatAccount(const QString &value) { Put(m_ibanVatAccount, value); }
    void SetVatID(const QString &value) { Put(m_vatID, value); }
    void SetEmail(const QString &value) { Put(m_email, value, 50); }

    bool IsTaxRegistered = true;
    bool IsNZOKSupplier = false;
    // A setter changed a value since the flag was last cleared.
    bool Modified = false;

private:
    void Put(QString &field, const QString &value, qsizetype longest = 0);
    void Put(qint32 &field, qint32 value);
    // The twenty columns after ID in the order of the parameter binding (that
    // of the request copy): optional texts are NULL when empty.
    QList<TStatementValue> StatementValues() const;
    // The same values in the order of `columns`.
    QList<TStatementValue> StatementValues(const QStringList &columns) const;
    // Runs `step`; a failure is written to the daily log and passes on.
    void Logged(const std::function<void()> &step) const;
    // Runs `step` while a failure is already passing: its own failure is only logged.
    void Quietly(const std::function<void()> &step) const;
    void Insert();
    void Update();

    QString m_sticker;
    QString m_name;
    qint32 m_discountMethod = 0;
    QString m_address;
    QString m_tel;
    QString m_taxNo;
    QString m_bulstat;
    QString m_bankName;
    QString m_bankAccount;
    QString m_branchNo;
    QString m_bankAddress;
    QString m_bankCode;
    qint32 m_pharmacyCode = -1;
    QString m_ibanBankCode;
    QString m_ibanBankAccount;
    QString m_ibanVatAccount;
    QString m_vatID;
    QString m_email;
};
