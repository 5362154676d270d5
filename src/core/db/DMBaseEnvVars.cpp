// Environment variables of the central office, on TDMBase.
#include "DMBase.h"

#include "foundation/Errors.h"
#include "foundation/VariantHelpers.h"
#include "foundation/XmlTags.h"

#include <QScopeGuard>

namespace {

// First-use writes come from any desk, also outside a run and its lock: the
// missing variable is inserted under a server lock of its own, after a
// locking read that waits for a row another desk has inserted and not yet
// committed. Answers the ID of the variable the other desk made, or -1 when
// this call inserted it.
const QString kEnvLockName = QStringLiteral("CONCAT('kcentral-env-', MD5(DATABASE()))");

int InsertEnvVar(TDMBase &db, const QString &name, const QString &value)
{
    const QVariant taken = db.GetValue(QStringLiteral("SELECT GET_LOCK(%1, 60)").arg(kEnvLockName));
    if (taken.isNull() || taken.toInt() != 1)
        throw EDatabaseError(QStringLiteral("Променливата „%1“ не може да бъде записана: друго работно място "
                                            "записва променливи на средата.")
                                 .arg(name));
    const auto release = qScopeGuard([&] {
        try {
            db.GetValue(QStringLiteral("SELECT RELEASE_LOCK(%1)").arg(kEnvLockName));
        } catch (const std::exception &) {
            // the server releases it with the connection
        }
    });
    QSqlQuery made = db.CreateQuery(QStringLiteral(
        "select ID from kzq_env_vars where (PHARM_ID = 0) and (VAR_NAME = :VAR_NAME) for update"));
    TDMBase::SetParam(made, QStringLiteral("VAR_NAME"), name, TFieldType::ftString);
    db.ExecQuery(made);
    if (made.next())
        return VarToIntDef(made.value(0), -1);
    const int id =
        VarToIntDef(db.GetValue(QStringLiteral("select coalesce(max(id), 0) from kzq_env_vars where pharm_id=0;")), 0) + 1;
    QSqlQuery query = db.CreateQuery(QStringLiteral(
        "insert into kzq_env_vars (ID, VAR_NAME, VAR_VALUE, PHARM_ID) values (:ID, :VAR_NAME, :VAR_VALUE, 0); "));
    TDMBase::SetParam(query, QStringLiteral("ID"), id, TFieldType::ftInteger);
    TDMBase::SetParam(query, QStringLiteral("VAR_NAME"), name, TFieldType::ftString);
    TDMBase::SetParam(query, QStringLiteral("VAR_VALUE"), value, TFieldType::ftString);
    db.ExecQuery(query);
    return -1;
}

} // namespace

int TDMBase::FindEnvVarID(const QString &name)
{
    QSqlQuery query = CreateQuery(QStringLiteral("select \r\n  aev.`ID` \r\nfrom `kzq_env_vars` aev \r\nwhere \r\n"
                                                 "  (aev.`PHARM_ID` = 0) and \r\n  (aev.`VAR_NAME` = :VAR_NAME) "));
    SetParam(query, QStringLiteral("VAR_NAME"), name, TFieldType::ftString);
    ExecQuery(query);
    return query.next() ? VarToIntDef(query.value(0), -1) : -1;
}

QString TDMBase::GetEnvVar(const QString &name, const QString &defaultValue)
{
    int id = FindEnvVarID(name);
    if (id == -1 && (id = InsertEnvVar(*this, name, defaultValue)) == -1)
        return defaultValue;
    const QVariant value =
        GetValue(QStringLiteral("select var_value from kzq_env_vars where (id=%1) and (pharm_id=0);").arg(id));
    return VarIsNull(value) || !value.isValid() ? QString() : value.toString();
}

void TDMBase::SetEnvVar(const QString &name, const QString &value)
{
    int id = FindEnvVarID(name);
    if (id == -1 && (id = InsertEnvVar(*this, name, value)) == -1)
        return;
    QSqlQuery query =
        CreateQuery(QStringLiteral("update kzq_env_vars set VAR_VALUE=:VAR_VALUE where (ID=:ID) and (PHARM_ID=0); "));
    SetParam(query, QStringLiteral("ID"), id, TFieldType::ftInteger);
    SetParam(query, QStringLiteral("VAR_VALUE"), value, TFieldType::ftString);
    ExecQuery(query);
}

QDate TDMBase::GetEnvVarDate(const QString &name, const QDate &defaultDate)
{
    return EnvTextToDate(GetEnvVar(name, EnvDateToText(defaultDate)));
}

void TDMBase::SetEnvVarDate(const QString &name, const QDate &date)
{
    SetEnvVar(name, EnvDateToText(date));
}

QDate TDMBase::EnvTextToDate(const QString &text)
{
    return XMLStrToDate(text); // the same "dd.MM.yyyy" form
}

QString TDMBase::EnvDateToText(const QDate &date)
{
    return XMLDateToStr(date);
}
