#pragma once

#include "OptionsDatabaseTest.h"
#include "TestFiles.h"
#include "foundation/TextLinesFile.h"

#include <QSqlQuery>

// A chain of two pharmacies whose system-operation requests keep their
// script files in the folder `scripts` of the program folder.
class ScriptRequestsTest : public OptionsDatabaseTest
{
protected:
    void SetUp() override
    {
        OptionsDatabaseTest::SetUp();
        db->ExecSQL(QStringLiteral("INSERT INTO PHARMACY (ID, NAME) VALUES (1, 'A'), (2, 'B')"));
        scripts = database->AppDir() + QStringLiteral("/scripts");
        UseOptions(QStringLiteral("SQLCmdFilesFolder=%1\r\n").arg(scripts));
    }

    // The IDs of the raised requests, oldest first.
    QList<int> Requests() { return RequestColumn(QStringLiteral("ID")); }
    // An integer column of the raised requests, oldest first.
    QList<int> RequestColumn(const QString &column)
    {
        QSqlQuery q = db->OpenQuery(QStringLiteral("SELECT %1 FROM ACTION_REQUEST ORDER BY ID").arg(column));
        QList<int> values;
        while (q.next())
            values << q.value(0).toInt();
        return values;
    }
    QStringList FirebirdScript(int request) { return LoadTextLines(scripts + QStringLiteral("/fb_%1.sql").arg(request)); }
    QStringList MySQLScript(int request) { return LoadTextLines(scripts + QStringLiteral("/my_%1.sql").arg(request)); }
    // Points the script folder below a plain file: no script can be written there.
    void BlockScripts()
    {
        WriteFileBytes(database->AppDir() + QStringLiteral("/plain"), "x");
        UseOptions(QStringLiteral("SQLCmdFilesFolder=%1/plain/scripts\r\n").arg(database->AppDir()));
    }
    int Count(const QString &table) { return db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }

    QString scripts;
};
