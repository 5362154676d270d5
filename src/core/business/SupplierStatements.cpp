// Writing a supplier into SUPPLIER, in both statement forms.
#include "Supplier.h"

#include "db/DMBase.h"
#include "foundation/Errors.h"
#include "foundation/PrintfFormat.h"
#include "foundation/ServicesData.h"
#include "foundation/SqlText.h"

#include <algorithm>

namespace {

// The insert names no ID column, because the server gives the key and Insert reads it back. Its
// columns run in a different order from StatementValues(): IS_TAX_REGISTERED follows TEL, EMAIL
// comes after VAT_ID, and IBAN_VAT_ACCOUNT comes before IBAN_BANK_ACCOUNT. The values are
// therefore passed reordered by kLiveColumns.
const QString kInsertColumns = QStringLiteral(
    "INSERT INTO SUPPLIER (STICKER, NAME, DISCOUNT_METHOD, ADDRESS, TEL, IS_TAX_REGISTERED, TAX_NO, BULSTAT, "
    "BANK_NAME, BANK_ACCOUNT, BRANCH_NO, BANK_ADDRESS, BANK_CODE, PHARMACY_CODE,IBAN_BANK_CODE, IBAN_VAT_ACCOUNT, "
    "IBAN_BANK_ACCOUNT, VAT_ID, EMAIL, IS_NZOK_SUPPLIER) ");
const QString kInsertParameters = QStringLiteral(
    "VALUES(:STICKER, :NAME, :DISCOUNT_METHOD, :ADDRESS, :TEL, :IS_TAX_REGISTERED, :TAX_NO, :BULSTAT, :BANK_NAME, "
    ":BANK_ACCOUNT, :BRANCH_NO, :BANK_ADDRESS, :BANK_CODE, :PHARMACY_CODE,:IBAN_BANK_CODE, :IBAN_VAT_ACCOUNT, "
    ":IBAN_BANK_ACCOUNT, :VAT_ID, :EMAIL, :IS_NZOK_SUPPLIER)");
// There is one placeholder per column of kInsertColumns, in its order. The 3rd (DISCOUNT_METHOD)
// and the 14th (PHARMACY_CODE) are %d for the two integer values, and all 18 others are %s.
const QString kInsertLiterals =
    QStringLiteral("VALUES(%s, %s, %d, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %d, %s, %s, %s, %s, %s, %s)");

// ID is bound last, in the WHERE clause. Update appends it after the twenty live columns so that
// the literal form's final %d receives it.
const QString kUpdateParameters = QStringLiteral(
    "UPDATE SUPPLIER SET STICKER=:STICKER, NAME=:NAME, DISCOUNT_METHOD=:DISCOUNT_METHOD, ADDRESS=:ADDRESS, TEL=:TEL, "
    "IS_TAX_REGISTERED=:IS_TAX_REGISTERED, TAX_NO=:TAX_NO, BULSTAT=:BULSTAT, BANK_NAME=:BANK_NAME, "
    "BANK_ACCOUNT=:BANK_ACCOUNT, BRANCH_NO=:BRANCH_NO, BANK_ADDRESS=:BANK_ADDRESS, BANK_CODE=:BANK_CODE, "
    "PHARMACY_CODE=:PHARMACY_CODE, IBAN_BANK_CODE=:IBAN_BANK_CODE, IBAN_VAT_ACCOUNT=:IBAN_VAT_ACCOUNT, "
    "IBAN_BANK_ACCOUNT=:IBAN_BANK_ACCOUNT, VAT_ID=:VAT_ID, EMAIL=:EMAIL, IS_NZOK_SUPPLIER=:IS_NZOK_SUPPLIER WHERE "
    "ID=:ID");
const QString kUpdateLiterals = QStringLiteral(
    "UPDATE SUPPLIER SET STICKER=%s, NAME=%s, DISCOUNT_METHOD=%d, ADDRESS=%s, TEL=%s, IS_TAX_REGISTERED=%s, "
    "TAX_NO=%s, BULSTAT=%s, BANK_NAME=%s, BANK_ACCOUNT=%s, BRANCH_NO=%s, BANK_ADDRESS=%s, BANK_CODE=%s, "
    "PHARMACY_CODE=%d, IBAN_BANK_CODE=%s, IBAN_VAT_ACCOUNT=%s, IBAN_BANK_ACCOUNT=%s, VAT_ID=%s, EMAIL=%s, "
    "IS_NZOK_SUPPLIER=%s WHERE ID=%d");

// The columns of the live statements, in their order.
const QStringList kLiveColumns = {
    QStringLiteral("STICKER"),        QStringLiteral("NAME"),          QStringLiteral("DISCOUNT_METHOD"),
    QStringLiteral("ADDRESS"),        QStringLiteral("TEL"),           QStringLiteral("IS_TAX_REGISTERED"),
    QStringLiteral("TAX_NO"),         QStringLiteral("BULSTAT"),       QStringLiteral("BANK_NAME"),
    QStringLiteral("BANK_ACCOUNT"),   QStringLiteral("BRANCH_NO"),     QStringLiteral("BANK_ADDRESS"),
    QStringLiteral("BANK_CODE"),      QStringLiteral("PHARMACY_CODE"), QStringLiteral("IBAN_BANK_CODE"),
    QStringLiteral("IBAN_VAT_ACCOUNT"), QStringLiteral("IBAN_BANK_ACCOUNT"), QStringLiteral("VAT_ID"),
    QStringLiteral("EMAIL"),          QStringLiteral("IS_NZOK_SUPPLIER"),
};

// A required text goes through TextValue rather than Optional's empty-to-NULL rule.
// StatementValues uses it for STICKER and NAME only.
TStatementValue Text(const char *column, const QString &text)
{
    return {QLatin1String(column), TFieldType::ftString, TextValue(text)};
}

// An optional text: NULL when empty in the parameter form, an empty literal in the literal form.
TStatementValue Optional(const char *column, const QString &text)
{
    // The null is typed as QString so the column keeps its string type when bound. A non-empty
    // text is passed as it is, without trimming, so " " is stored rather than nulled.
    return {QLatin1String(column), TFieldType::ftString,
            text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text)};
}

TStatementValue Integer(const char *column, qint32 value)
{
    return {QLatin1String(column), TFieldType::ftInteger, value};
}

// The flag is stored as the text FlagText gives, typed ftString rather than ftBoolean.
TStatementValue Flag(const char *column, bool value)
{
    return {QLatin1String(column), TFieldType::ftString, FlagText(value)};
}

} // namespace

// The list runs in NOM_UPDATE_SUPPLIER's column order, which SaveToNomUpdateTable places after
// ACTION_REQUEST_ID and ID. The statements on SUPPLIER pass it through the overload below to match
// their own order.
QList<TStatementValue> TSupplier::StatementValues() const
{
    return {
        Text("STICKER", m_sticker),
        Text("NAME", m_name),
        Integer("DISCOUNT_METHOD", m_discountMethod),
        Optional("ADDRESS", m_address),
        Optional("TEL", m_tel),
        Optional("EMAIL", m_email),
        Flag("IS_TAX_REGISTERED", IsTaxRegistered),
        Optional("TAX_NO", m_taxNo),
        Optional("BULSTAT", m_bulstat),
        Optional("BANK_NAME", m_bankName),
        Optional("BANK_ACCOUNT", m_bankAccount),
        Optional("BRANCH_NO", m_branchNo),
        Optional("BANK_ADDRESS", m_bankAddress),
        Optional("BANK_CODE", m_bankCode),
        Integer("PHARMACY_CODE", m_pharmacyCode),
        Optional("IBAN_BANK_CODE", m_ibanBankCode),
        Optional("IBAN_BANK_ACCOUNT", m_ibanBankAccount),
        Optional("IBAN_VAT_ACCOUNT", m_ibanVatAccount),
        Optional("VAT_ID", m_vatID),
        Flag("IS_NZOK_SUPPLIER", IsNZOKSupplier),
    };
}

// Picks the values in the order of `columns`, searching the full list by name for each one, so a
// name listed twice yields its value twice. For kLiveColumns, EMAIL moves from 6th to 19th place.
QList<TStatementValue> TSupplier::StatementValues(const QStringList &columns) const
{
    const QList<TStatementValue> values = StatementValues();
    QList<TStatementValue> ordered;
    for (const QString &column : columns) {
        const auto found = std::find_if(values.begin(), values.end(),
                                        [&](const TStatementValue &value) { return value.name == column; });
        // A column not in StatementValues() is reported through KcAssert, with its name in the
        // message.
        KcAssert(found != values.end(), QStringLiteral("Unknown supplier column %1").arg(column));
        ordered << *found;
    }
    return ordered;
}

// Logs a std::exception under the class name and rethrows it unchanged, so the caller's handler
// still sees it. An exception of another kind passes through unlogged.
void TSupplier::Logged(const std::function<void()> &step) const
{
    try {
        step();
    } catch (const std::exception &e) {
        LogMessage(ClassName(), QString::fromUtf8(e.what()));
        throw;
    }
}

// Like Logged, but the error stops here. It serves clean-up after a failure, where a second error
// must not replace the one being rethrown. Only std::exception is caught; anything else still
// escapes.
void TSupplier::Quietly(const std::function<void()> &step) const
{
    try {
        step();
    } catch (const std::exception &e) {
        LogMessage(ClassName(), QString::fromUtf8(e.what()));
    }
}

// The values arrive reordered to kInsertColumns. ExecNomStatement receives both the parameter form
// and the printf form, together with UseParameters().
void TSupplier::Insert()
{
    Logged([&] {
        ExecNomStatement(DM(), UseParameters(), kInsertColumns + kInsertParameters, kInsertColumns + kInsertLiterals,
                         StatementValues(kLiveColumns));
    });
    // Stored directly: the new key is no change of the supplier's data.
    TNomenclatureObject::SetID(qint32(DM().GetLastInsertID()));
}

// The ID is appended after the reordering, matching the WHERE clause that ends both forms.
void TSupplier::Update()
{
    Logged([&] {
        ExecNomStatement(DM(), UseParameters(), kUpdateParameters, kUpdateLiterals,
                         StatementValues(kLiveColumns) << Integer("ID", GetID()));
    });
}

// The existence check runs before the transaction, for a new supplier too, though it only matters
// for a stored one. Any std::exception, whether from the check, the insert or update, or the
// commit, ends in RollbackAfterFailure, and its text is handed back with false.
bool TSupplier::SaveToDB(QString &errorText)
{
    try {
        const bool stored = DM().HasRecords(QStringLiteral("SELECT ID FROM SUPPLIER WHERE ID = ") +
                                            QString::number(GetID()));
        if (!IsNew() && !stored) {
            // Its row was deleted meanwhile: the changes are not written, and the caller learns it.
            errorText = FormatPrintf(QStringLiteral("Доставчикът с ID %d вече не съществува в централната база "
                                                    "данни; промените му не са записани."),
                                     {GetID()});
            LogMessage(ClassName(), errorText);
            return false;
        }
        // Inside an open unit these calls only mark a step: StartTransaction queues a savepoint
        // and CommitTransaction leaves the writes to the unit's commit.
        DM().StartTransaction();
        if (IsNew())
            Insert();
        else
            Update();
        DM().CommitTransaction();
        return true;
    } catch (const std::exception &e) {
        errorText = RollbackAfterFailure(DM(), e);
        return false;
    }
}
