#pragma once

#include "db/DMBase.h"
#include "foundation/AppOptions.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A fresh central database on the real MariaDB server that the test command
// starts (KC_TEST_DB_HOST/PORT/USER/PASSWORD): created with the central schema
// for one test and dropped afterwards, so tests never see each other's rows.
class TestDatabase
{
public:
    // Creates the database and loads db/schema.sql (and `extraSqlFiles`, paths
    // relative to the source folder). Throws std::runtime_error on failure.
    explicit TestDatabase(const QStringList &extraSqlFiles = {});
    ~TestDatabase();

    const QString &Name() const { return m_name; }
    // The folder that stands for the program folder of this test (INI, scripts, ...).
    QString AppDir() const { return m_appDir.path(); }
    // Options pointing at this database, read from an INI in AppDir() that
    // holds `extraIni` lines ("Key=Value\r\n...") after the connection keys.
    std::unique_ptr<TOptions> MakeOptions(const QString &extraIni = {}) const;
    // A connection on options made by MakeOptions.
    std::unique_ptr<TDMBase> Connect();
    // Runs an SQL file (source-relative path) with the command-line client.
    void LoadSqlFile(const QString &relativePath) const;

    // Connection settings of the test server, or why they are missing.
    static QString ServerName();
    static QString MissingServerReason();

private:
    QString m_name;
    QTemporaryDir m_appDir;
    std::unique_ptr<TOptions> m_options;
};

// The first column of every row of `sql`, as texts, in the query's order.
QStringList FirstColumnTexts(TDMBase &db, const QString &sql);

// Fixture: each test gets its own database and a connection to it.
class DatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<TDMBase> db;
};
