#pragma once

#include "QtPrinters.h"
#include "RecordingOperator.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "actualization/ActualizationNZOK.h"
#include "business/SQLDataPack.h"
#include "foundation/AppOptions.h"
#include "foundation/TextLinesFile.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <memory>

// A central database with two pharmacies, options whose script folder lies in
// the program folder, a recording operator and an engine on them.
class ActualizationTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db->ExecSQL(QStringLiteral("INSERT INTO PHARMACY (ID, NAME) VALUES (1, 'A'), (2, 'B')"));
        scripts = database->AppDir() + QStringLiteral("/scripts");
        options = database->MakeOptions(QStringLiteral("SQLCmdFilesFolder=%1\r\n").arg(scripts));
        engine = std::make_unique<TActualizationNZOK>(*db, *options, ui);
    }
    void TearDown() override
    {
        engine.reset();
        options.reset();
        DatabaseTest::TearDown();
    }

    // The IDs of the raised requests, oldest first.
    QList<int> Requests()
    {
        QSqlQuery q = db->OpenQuery(QStringLiteral("SELECT ID FROM ACTION_REQUEST ORDER BY ID"));
        QList<int> ids;
        while (q.next())
            ids << q.value(0).toInt();
        return ids;
    }
    QStringList FirebirdScript(int request) { return LoadTextLines(scripts + QStringLiteral("/fb_%1.sql").arg(request)); }
    QStringList MySQLScript(int request) { return LoadTextLines(scripts + QStringLiteral("/my_%1.sql").arg(request)); }
    // A file written into a folder of its own below the program folder.
    QString Put(const QString &name, const QByteArray &bytes)
    {
        const QString folder = database->AppDir() + QStringLiteral("/in");
        QDir().mkpath(folder);
        WriteFileBytes(folder + QLatin1Char('/') + name, bytes);
        return folder + QLatin1Char('/') + name;
    }

    QString scripts;
    std::unique_ptr<TOptions> options;
    RecordingOperator ui;
    std::unique_ptr<TActualizationNZOK> engine;
};
