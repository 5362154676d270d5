#pragma once

#include "QtPrinters.h"
#include "RecordingOperator.h"
#include "ScriptRequestsTest.h"
#include "TestFiles.h"
#include "actualization/ActualizationNZOK.h"
#include "business/SQLDataPack.h"
#include "foundation/AppOptions.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

// A chain with its script folder, a recording operator and an engine on them.
class ActualizationTest : public ScriptRequestsTest
{
protected:
    void SetUp() override
    {
        ScriptRequestsTest::SetUp();
        engine = std::make_unique<TActualizationNZOK>(*db, *options, ui);
    }
    void TearDown() override
    {
        engine.reset();
        ScriptRequestsTest::TearDown();
    }

    // No request can be raised: its scripts cannot be written.
    void BlockScripts()
    {
        engine.reset();
        ScriptRequestsTest::BlockScripts();
        engine = std::make_unique<TActualizationNZOK>(*db, *options, ui);
    }
    // A file written into a folder of its own below the program folder.
    QString Put(const QString &name, const QByteArray &bytes)
    {
        const QString folder = database->AppDir() + QStringLiteral("/in");
        QDir().mkpath(folder);
        WriteFileBytes(folder + QLatin1Char('/') + name, bytes);
        return folder + QLatin1Char('/') + name;
    }

    RecordingOperator ui;
    std::unique_ptr<TActualizationNZOK> engine;
};
