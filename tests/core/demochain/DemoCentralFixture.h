#pragma once

#include "PharmacyDatabase.h"
#include "TestDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The demo's central database (db/demo.sql) cut to two pharmacies, and a
// folder of the test's own; skipped where Firebird's tools are missing.
// Derived fixtures call this SetUp first and return when IsSkipped().
class DemoCentralTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const QString missing = PharmacyDatabase::MissingFirebirdReason(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        database = std::make_unique<TestDatabase>(QStringList{QStringLiteral("db/demo.sql")});
        db = database->Connect();
        db->ExecSQL(QStringLiteral("DELETE FROM PHARMACY WHERE ID > 2"));
    }

    QString Folder() const { return m_dir.path(); }

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<TDMBase> db;

private:
    QTemporaryDir m_dir;
};
