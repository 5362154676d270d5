#pragma once

#include "NomUpdateTablePrivateParams.h"
#include "db/FieldTypes.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <exception>
#include <functional>

class QSqlQuery;
class TDMBase;
class TNomenclatureObject;

// One value of a statement that writes data. A money amount travels as its
// exact decimal text (TMoney::ToText) with the type ftCurrency; a text that
// is to be NULL in the parameter form is a null QString variant.
struct TStatementValue
{
    QString name;
    TFieldType type;
    QVariant value;
};

// `text` as a value that is never NULL: an empty text is written as an empty text.
QVariant TextValue(const QString &text);

// Binds every value to its ":NAME" parameter of `query`. A text that no
// literal could carry exactly is refused (StatementValue.h), in either form.
void BindStatementValues(QSqlQuery &query, const QList<TStatementValue> &values);

// `format` with the values' literals in list order: texts and flags through
// SQLQuote (a NULL text becomes an empty literal), integers in decimal, money
// amounts unquoted.
QString LiteralStatement(const QString &format, const QList<TStatementValue> &values);

// Runs a statement in the chosen form: the parameter text with the values
// bound, or the literal format with the values written into it.
void ExecNomStatement(TDMBase &dm, bool useParameters, const QString &parameterSql, const QString &literalFormat,
                      const QList<TStatementValue> &values);
// The same as a write that may wait for the next round trip (TDMBase::QueueSQL).
void QueueNomStatement(TDMBase &dm, bool useParameters, const QString &parameterSql, const QString &literalFormat,
                       const QList<TStatementValue> &values);

// Loads `object` from the first row of `selectPrefix` + the request number;
// clears it and answers false when there is none.
bool LoadFromRequestCopy(TNomenclatureObject &object, const QString &selectPrefix, qint32 actionRequestID);

// Rolls back the transaction open on `dm` after `failure` and answers the
// failure's message (followed by the rollback's own message should that fail too).
QString RollbackAfterFailure(TDMBase &dm, const std::exception &failure);

// Writes the request rows of `object` and then its copy (`writeCopy`), and
// commits. With `ownTransaction` a transaction is started first (committing
// one the caller had open), so request and copy are written together; without
// it only a transaction the caller opened is committed. Any failure rolls the
// open transaction back and passes on.
void WriteRequestAndCopy(TNomenclatureObject &object, const TNomUpdateTablePrivateParams &params, bool ownTransaction,
                         const std::function<void()> &writeCopy);
