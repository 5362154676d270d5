/*
 * Builds a throwaway MariaDB database for each test. The constructor checks the four KC_TEST_DB_*
 * variables, creates a database with a unique name through the mariadb command-line client, and
 * loads the schema and any extra SQL files into it. The destructor drops that database again.
 * MakeOptions writes an INI into the temporary program folder that points at the database; Connect
 * makes those options once, keeps them in m_options and opens a TDMBase on them. DatabaseTest
 * wraps this in a gtest fixture and releases the connection before the database.
 */
#include "TestDatabase.h"

#include "TestFiles.h"
#include "foundation/Cp1251.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <stdexcept>

namespace {

QString Env(const char *name)
{
    return qEnvironmentVariable(name);
}

std::string Utf8(const QString &text)
{
    return text.toStdString();
}

QStringList ClientArguments()
{
    // Every client run takes its connection from the same variables that MissingServerReason
    // checks.
    return {QStringLiteral("--host=") + Env("KC_TEST_DB_HOST"), QStringLiteral("--port=") + Env("KC_TEST_DB_PORT"),
            QStringLiteral("--user=") + Env("KC_TEST_DB_USER"), QStringLiteral("--password=") + Env("KC_TEST_DB_PASSWORD"),
            QStringLiteral("--default-character-set=utf8mb4"), QStringLiteral("--batch")};
}

// Runs the command-line client with `sql` on standard input.
void RunClient(const QStringList &extraArgs, const QByteArray &sql)
{
    QProcess client;
    // The program is looked up by name on PATH, and extra arguments come after the connection
    // ones, so the database name that LoadSqlFile passes selects the default database for the
    // script.
    client.start(QStringLiteral("mariadb"), ClientArguments() + extraArgs);
    if (!client.waitForStarted(10000))
        throw std::runtime_error("cannot start the mariadb client");
    client.write(sql);
    // Closing the write channel ends the input, so the client exits after the last statement
    // instead of waiting until the two-minute limit runs out.
    client.closeWriteChannel();
    // A timeout, a crash or a nonzero exit code all throw, with the client's error output
    // attached.
    if (!client.waitForFinished(120000) || client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0)
        throw std::runtime_error("mariadb client failed: " + client.readAllStandardError().toStdString());
}

} // namespace

QString TestDatabase::MissingServerReason()
{
    // The variables are checked in order, so the reason names the first unset one; an empty result
    // means all four are set.
    for (const char *name : {"KC_TEST_DB_HOST", "KC_TEST_DB_PORT", "KC_TEST_DB_USER", "KC_TEST_DB_PASSWORD"})
        if (Env(name).isEmpty())
            return QStringLiteral("%1 is not set: run the tests through scripts/test.sh, which starts the test server")
                .arg(QLatin1String(name));
    return {};
}

QString TestDatabase::ServerName()
{
    return Env("KC_TEST_DB_HOST") + QLatin1Char(':') + Env("KC_TEST_DB_PORT");
}

TestDatabase::TestDatabase(const QStringList &extraSqlFiles)
{
    const QString missing = MissingServerReason();
    if (!missing.isEmpty())
        throw std::runtime_error(Utf8(missing));
    // The counter is shared by every instance in the process, and joined with the pid it gives
    // names such as kct_4321_1 and kct_4321_2, so successive tests and parallel processes never
    // share a database.
    static std::atomic<int> counter{0};
    m_name = QStringLiteral("kct_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    // Dropping first clears any leftover database with the same name before it is recreated with
    // cp1251 as its default character set.
    RunClient({}, "DROP DATABASE IF EXISTS " + m_name.toLatin1() + "; CREATE DATABASE " + m_name.toLatin1()
                      + " DEFAULT CHARACTER SET cp1251;");
    // The schema goes in before the extra files so they can fill its tables; each file runs in its
    // own client process.
    LoadSqlFile(QStringLiteral("db/schema.sql"));
    for (const QString &file : extraSqlFiles)
        LoadSqlFile(file);
}

TestDatabase::~TestDatabase()
{
    // A destructor must not throw, so a failed drop is swallowed.
    try {
        RunClient({}, "DROP DATABASE IF EXISTS " + m_name.toLatin1() + ";");
    } catch (const std::exception &) {
        // A database left behind is removed with the test server's data folder.
    }
}

void TestDatabase::LoadSqlFile(const QString &relativePath) const
{
    // The file's bytes are sent unchanged as the client's standard input.
    RunClient({m_name}, ReadFileBytes(QStringLiteral(KC_SOURCE_DIR "/") + relativePath));
}

std::unique_ptr<TOptions> TestDatabase::MakeOptions(const QString &extraIni) const
{
    // The lines end in CR LF, and extraIni follows the [Main] keys, so its lines belong to that
    // section unless they open another one.
    const QString ini = QStringLiteral("[Main]\r\nServerName=%1\r\nUserName=%2\r\nPassword=%3\r\nDataBaseName=%4\r\n")
                            .arg(ServerName(), Env("KC_TEST_DB_USER"), Env("KC_TEST_DB_PASSWORD"), m_name)
                        + extraIni;
    // Each call rewrites the same INI file, encoded as Windows-1251.
    WriteFileBytes(AppDir() + QStringLiteral("/kcentral_config.ini"), Cp1251::encode(ini));
    return std::make_unique<TOptions>(QString(), AppDir());
}

std::unique_ptr<TDMBase> TestDatabase::Connect()
{
    // TDMBase receives a raw pointer to these options, so this object must outlive every
    // connection it returns.
    if (!m_options)
        m_options = MakeOptions();
    auto db = std::make_unique<TDMBase>(m_options.get());
    if (!db->Connected())
        throw std::runtime_error("cannot connect to the test database: " + Utf8(db->LastError));
    return db;
}

QStringList FirstColumnTexts(TDMBase &db, const QString &sql)
{
    QSqlQuery query = db.OpenQuery(sql);
    QStringList texts;
    // A query with no rows gives an empty list.
    while (query.next())
        texts << query.value(0).toString();
    return texts;
}

void DatabaseTest::SetUp()
{
    // Throws (failing the test before its body runs) when the server is missing.
    database = std::make_unique<TestDatabase>();
    db = database->Connect();
}

void DatabaseTest::TearDown()
{
    // The connection goes first, because the database's destructor frees the options the
    // connection points at.
    db.reset();
    database.reset();
}
