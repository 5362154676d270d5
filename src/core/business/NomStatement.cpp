/*
 * Helpers that each nomenclature object uses to write its statements. The caller chooses one of
 * two forms: a parameter text with the values bound by name, or a printf-style format filled with
 * quoted literals. The helpers also load an object from its request copy and wrap a request write
 * in a transaction that is rolled back on any failure.
 */
#include "NomStatement.h"

#include "NomenclatureObject.h"
#include "db/DMBase.h"
#include "foundation/PrintfFormat.h"
#include "foundation/SqlText.h"
#include "foundation/StatementValue.h"

#include <QSqlQuery>
#include <QSqlRecord>

QVariant TextValue(const QString &text)
{
    // A null text becomes an empty one, so the parameter form writes '' where it would otherwise
    // bind NULL.
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

void BindStatementValues(QSqlQuery &query, const QList<TStatementValue> &values)
{
    for (const TStatementValue &v : values) {
        // Refused as in the literal form (SQLQuote): the value travels on to the pharmacies.
        if (v.type == TFieldType::ftString && !v.value.isNull())
            RequireStatementValue(v.value.toString());
        TDMBase::SetParam(query, v.name, v.value, v.type);
    }
}

QString LiteralStatement(const QString &format, const QList<TStatementValue> &values)
{
    QVariantList args;
    for (const TStatementValue &v : values) {
        switch (v.type) {
        case TFieldType::ftString: args << SQLQuote(v.value.toString()); break;
        case TFieldType::ftInteger: args << v.value.toInt(); break;
        // Any other type, currency included, goes in as its text without quotes.
        default: args << v.value.toString(); break; // money: its exact decimal text
        }
    }
    return FormatPrintf(format, args);
}

void ExecNomStatement(TDMBase &dm, bool useParameters, const QString &parameterSql, const QString &literalFormat,
                      const QList<TStatementValue> &values)
{
    if (useParameters) {
        QSqlQuery query = dm.CreateQuery(parameterSql);
        BindStatementValues(query, values);
        dm.ExecQuery(query);
    } else {
        dm.ExecSQL(LiteralStatement(literalFormat, values));
    }
}

void QueueNomStatement(TDMBase &dm, bool useParameters, const QString &parameterSql, const QString &literalFormat,
                       const QList<TStatementValue> &values)
{
    // Only the literal form can wait in the queue; the parameter form always runs at once.
    if (useParameters)
        ExecNomStatement(dm, true, parameterSql, literalFormat, values);
    else
        dm.QueueSQL(LiteralStatement(literalFormat, values));
}

bool LoadFromRequestCopy(TNomenclatureObject &object, const QString &selectPrefix, qint32 actionRequestID)
{
    QSqlQuery query = object.DM().OpenQuery(selectPrefix + QString::number(actionRequestID));
    // Only the first row is used; any further rows are ignored.
    if (!query.next()) {
        object.Clear();
        return false;
    }
    object.LoadFromDataSet(query.record());
    return true;
}

void WriteRequestAndCopy(TNomenclatureObject &object, const TNomUpdateTablePrivateParams &params, bool ownTransaction,
                         const std::function<void()> &writeCopy)
{
    TDMBase &dm = object.DM();
    try {
        if (ownTransaction)
            dm.StartTransaction();
        object.SaveActionRequestData(params);
        writeCopy();
        // The commit happens even without ownTransaction, which ends a transaction the caller
        // opened.
        dm.CommitTransaction();
    } catch (...) {
        dm.RollbackTransaction();
        throw;
    }
}

QString RollbackAfterFailure(TDMBase &dm, const std::exception &failure)
{
    QString message = QString::fromUtf8(failure.what());
    try {
        // If the rollback throws too, its message is added on a new line, so the first failure is
        // not hidden.
        dm.RollbackTransaction();
    } catch (const std::exception &rollback) {
        message += QStringLiteral("\r\n") + QString::fromUtf8(rollback.what());
    }
    return message;
}
