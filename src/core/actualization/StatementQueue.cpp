// The engine's statement queue: pairs of pharmacy and central statements,
// raised as one system-operation request per 301 pharmacy statements.
#include "ActualizationNZOK.h"

#include "ActualizationKinds.h"
#include "business/SQLDataPack.h"
#include "db/DMBase.h"
#include "foundation/PrintfFormat.h"

namespace {

// More pending pharmacy statements than this are raised at once.
constexpr qsizetype kStatementsPerRequest = 300;

} // namespace

// Each pharmacy statement is paired with a central one; an empty central text is replaced by the
// pharmacy text. Each central statement gets kStatementLimit appended.
void TActualizationNZOK::QueueStatement(const QString &pharmacy, const QString &central)
{
    m_pharmacySQL << pharmacy;
    m_centralSQL << (central.isEmpty() ? pharmacy : central) + kStatementLimit;
    FlushWhenFull();
}

void TActualizationNZOK::QueuePharmacyStatement(const QString &pharmacy)
{
    // Only the pharmacy list grows here, so the two lists can differ in length.
    m_pharmacySQL << pharmacy;
    FlushWhenFull();
}

void TActualizationNZOK::FlushWhenFull()
{
    // The flush comes once more than 300 pharmacy statements are pending, so each full request
    // carries 301.
    if (m_pharmacySQL.size() > kStatementsPerRequest)
        FlushStatements();
}

void TActualizationNZOK::FlushStatements()
{
    // Empty queues raise no request, so repeated calls add nothing.
    if (m_pharmacySQL.isEmpty() && m_centralSQL.isEmpty())
        return;
    RaiseSystemOperation(m_db, m_options, m_pharmacySQL, m_centralSQL, QStringLiteral("акт.НЗОК - сис.операции"), 0);
    ResetStatements(false);
}

void TActualizationNZOK::ResetStatements(bool flush)
{
    // With flush false, pending statements are dropped without being raised.
    if (flush)
        FlushStatements();
    m_pharmacySQL.clear();
    m_centralSQL.clear();
}

void TActualizationNZOK::StoreLastUpdate(const QString &variable, const QDate &date)
{
    // NotifyName may answer empty; then no notification is queued.
    const QString notification = NotifyName(variable);
    const QStringList names{QStringLiteral("VAR_NAME"), QStringLiteral("NEW_DATE")};
    const QList<TFieldType> types{TFieldType::ftString, TFieldType::ftDate};
    const QVariantList values{variable, date};
    // The date is written "dd.MM.yyyy", the form of the stored value.
    const QString central = TDMBase::BuildLiteralSQL(
        QStringLiteral("UPDATE KZQ_ENV_VARS SET VAR_VALUE=:NEW_DATE WHERE (VAR_NAME=:VAR_NAME) AND (PHARM_ID=0);"), names,
        types, values, false);
    const QString pharmacy = TDMBase::BuildLiteralSQL(
        QStringLiteral("UPDATE KZQ_ENV_VARS SET VAR_VALUE=:NEW_DATE WHERE VAR_NAME=:VAR_NAME;"), names, types, values,
        false);
    // The central update touches only the PHARM_ID 0 row, while each pharmacy updates its rows by
    // name alone.
    QueueStatement(pharmacy, central);
    if (!notification.isEmpty())
        QueueStatement(FormatPrintf(QStringLiteral("EXECUTE PROCEDURE SP_NOTIFY_ALL_OF('%s');"), {notification}), {});
    // The date is raised at once, together with the statements queued before it.
    FlushStatements();
}
