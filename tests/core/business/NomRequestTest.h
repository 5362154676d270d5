#pragma once

#include "ScriptRequestsTest.h"

#include <QSqlRecord>

// Requests of nomenclature objects in a chain of two pharmacies, in either
// statement form.
class NomRequestTest : public ScriptRequestsTest
{
protected:
    void UseForm(bool parameters)
    {
        UseOptions(QStringLiteral("UseParametersInSQLStatements=%1\r\n").arg(parameters ? 1 : 0));
    }
    // The first row of `sql` with its values joined by "|"; NULL is shown as "<null>".
    QString Row(const QString &sql)
    {
        QSqlQuery q = db->OpenQuery(sql);
        if (!q.next())
            return QStringLiteral("<none>");
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i)
            values << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
        return values.join(QLatin1Char('|'));
    }
    // Every insert into `table` fails from now on.
    void FailInserts(const QString &table)
    {
        db->ExecSQL(QStringLiteral("CREATE TRIGGER kc_fail_%1 BEFORE INSERT ON %1 FOR EACH ROW "
                                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'insert refused'")
                        .arg(table));
    }
};
