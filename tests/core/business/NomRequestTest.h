#pragma once

#include "ScriptRequestsTest.h"
#include "business/BinaryValueStream.h"
#include "business/NomenclatureObject.h"
#include "foundation/Errors.h"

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
    // Writes `source` to a value stream and reads it into `target`; the stream must be used up.
    static void StreamInto(const TNomenclatureObject &source, TNomenclatureObject &target)
    {
        TBinaryValueWriter writer;
        source.WriteToStream(writer);
        TBinaryValueReader reader(writer.Bytes());
        target.ReadFromStream(reader);
        EXPECT_TRUE(reader.AtEnd());
    }
    // Assigning an object of another class stops with `message`.
    static void ExpectAssignRefused(TNomenclatureObject &target, const TNomenclatureObject &other, const QString &message)
    {
        try {
            target.Assign(&other);
            ADD_FAILURE() << "no assertion";
        } catch (const EAssertionFailed &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), message);
        }
    }
    // Every insert into `table` fails from now on.
    void FailInserts(const QString &table)
    {
        db->ExecSQL(QStringLiteral("CREATE TRIGGER kc_fail_%1 BEFORE INSERT ON %1 FOR EACH ROW "
                                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'insert refused'")
                        .arg(table));
    }
};
