// Environment variables of the central office, on TDMBase.
#include "DMBase.h"

#include "foundation/VariantHelpers.h"
#include "foundation/XmlTags.h"

namespace {

// Inserts a central variable. Its id is the highest central one + 1, read and
// used in two statements without a lock of their own.
void InsertEnvVar(TDMBase &db, const QString &name, const QString &value)
{
    const int id =
        VarToIntDef(db.GetValue(QStringLiteral("select coalesce(max(id), 0) from kzq_env_vars where pharm_id=0;")), 0) + 1;
    QSqlQuery query = db.CreateQuery(QStringLiteral(
        "insert into kzq_env_vars (ID, VAR_NAME, VAR_VALUE, PHARM_ID) values (:ID, :VAR_NAME, :VAR_VALUE, 0); "));
    TDMBase::SetParam(query, QStringLiteral("ID"), id, TFieldType::ftInteger);
    TDMBase::SetParam(query, QStringLiteral("VAR_NAME"), name, TFieldType::ftString);
    TDMBase::SetParam(query, QStringLiteral("VAR_VALUE"), value, TFieldType::ftString);
    db.ExecQuery(query);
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
    const int id = FindEnvVarID(name);
    if (id == -1) {
        InsertEnvVar(*this, name, defaultValue);
        return defaultValue;
    }
    const QVariant value =
        GetValue(QStringLiteral("select var_value from kzq_env_vars where (id=%1) and (pharm_id=0);").arg(id));
    return VarIsNull(value) || !value.isValid() ? QString() : value.toString();
}

void TDMBase::SetEnvVar(const QString &name, const QString &value)
{
    const int id = FindEnvVarID(name);
    if (id == -1) {
        InsertEnvVar(*this, name, value);
        return;
    }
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
