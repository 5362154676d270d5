#pragma once

#include <QString>
#include <QStringList>

// What a central statement of a system-operation script does, read from its
// text: the kind of statement, its table and, for an update, the columns it
// sets. Only the plain forms the engine writes are recognised; anything else
// is of the kind "other".
struct TStatementShape
{
    enum Kind { Insert, Update, Delete, Other };

    Kind kind = Other;
    QString table;         // upper case, without quotes; empty for "other"
    QStringList setFields; // an update's assigned columns, upper case, in order
    // The value of "NZOK_CODE = '...'" in the statement's WHERE clause; empty when none.
    QString nzokCode;
    // The literal an update assigns to IS_ACTIVE ("T", "F"); empty when it assigns none or an expression.
    QString isActiveValue;
};

TStatementShape StatementShapeOf(const QString &statement);

// The statements of a central script: its text split at "/*stmt_lim*/",
// pieces of blanks only left out.
QStringList CentralStatements(const QString &script);
