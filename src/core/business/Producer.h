#pragma once

#include "NomenclatureObject.h"

#include <array>

struct TStatementValue;

// The texts of a producer, in the order of its stream and request copy.
enum TProducerText {
    ptProdName,
    ptAddress,
    ptTel,
    ptEmail,
    ptTaxNo,
    ptBulstat,
    ptBankName,
    ptBankAccount,
    ptBankCode,
    ptIbanBankCode,
    ptIbanBankAccount,
    ptIbanVatAccount,
    ptVatID,
    ptTextCount
};

// A manufacturer of articles: one PRODUCER row, raised as a request of kind 4
// with its copy in NOM_UPDATE_PRODUCER. Every setter marks the producer
// Modified when the value changes and keeps no more characters than its column
// holds; values loaded from the database leave Modified as it is.
class TProducer : public TNomenclatureObject
{
public:
    TProducer(TDMBase &dm, const TOptions &options);

    QString ClassName() const override { return QStringLiteral("TProducer"); }
    // Copies ID, ActionRequestID and the texts; isActive and Modified stay.
    void Assign(const TNomenclatureObject *source) override;
    void SetID(qint32 value) override;
    // Empties the texts; isActive and Modified stay.
    void Clear() override;
    void LoadFromDataSet(const QSqlRecord &record) override;
    bool LoadFromNomUpdateTable(qint32 actionRequestID) override;
    // Inserts a new producer or updates the stored one (an ID whose row is
    // gone writes nothing); a failure is answered false with its message.
    bool SaveToDB(QString &errorText) override;
    void SaveToNomUpdateTable(const TNomUpdateTablePrivateParams &params) override;
    bool DeleteFromDB(qint32 id) override;
    bool CheckConflicts(bool flag) override;
    void ReadFromStream(IValueReader &reader) override;
    void WriteToStream(IValueWriter &writer) const override;

    const QString &Text(TProducerText field) const { return m_texts.at(field); }
    void SetText(TProducerText field, const QString &value);
    bool isActive() const { return m_isActive; }
    void SetIsActive(bool value);

    QString ProdName() const { return Text(ptProdName); }
    void SetProdName(const QString &value) { SetText(ptProdName, value); }
    QString Address() const { return Text(ptAddress); }
    void SetAddress(const QString &value) { SetText(ptAddress, value); }
    QString Tel() const { return Text(ptTel); }
    void SetTel(const QString &value) { SetText(ptTel, value); }
    QString Email() const { return Text(ptEmail); }
    void SetEmail(const QString &value) { SetText(ptEmail, value); }
    QString TaxNo() const { return Text(ptTaxNo); }
    void SetTaxNo(const QString &value) { SetText(ptTaxNo, value); }
    QString Bulstat() const { return Text(ptBulstat); }
    void SetBulstat(const QString &value) { SetText(ptBulstat, value); }
    QString BankName() const { return Text(ptBankName); }
    void SetBankName(const QString &value) { SetText(ptBankName, value); }
    QString BankAccount() const { return Text(ptBankAccount); }
    void SetBankAccount(const QString &value) { SetText(ptBankAccount, value); }
    QString BankCode() const { return Text(ptBankCode); }
    void SetBankCode(const QString &value) { SetText(ptBankCode, value); }
    QString IbanBankCode() const { return Text(ptIbanBankCode); }
    void SetIbanBankCode(const QString &value) { SetText(ptIbanBankCode, value); }
    QString IbanBankAccount() const { return Text(ptIbanBankAccount); }
    void SetIbanBankAccount(const QString &value) { SetText(ptIbanBankAccount, value); }
    QString IbanVatAccount() const { return Text(ptIbanVatAccount); }
    void SetIbanVatAccount(const QString &value) { SetText(ptIbanVatAccount, value); }
    QString VatID() const { return Text(ptVatID); }
    void SetVatID(const QString &value) { SetText(ptVatID, value); }

    bool Modified = false;

private:
    // "NAME", "IS_ACTIVE", then the other texts in their order; an empty
    // text other than the name is NULL in the parameter form.
    QList<TStatementValue> Values() const;

    std::array<QString, ptTextCount> m_texts;
    bool m_isActive = false;
};
