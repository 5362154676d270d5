/*
 * Starts a MariaDB server in a temporary directory that compares table names case-sensitively
 * (lower-case-table-names=0). It creates a database and a user, then writes a Windows-1251 config
 * file pointing at that server. A TDMBase built from options read from that directory must stay
 * unconnected and name the server setting it needs in LastError.
 */
#include "TestFiles.h"
#include "db/DMBase.h"
#include "foundation/AppOptions.h"
#include "foundation/Cp1251.h"

#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Feeds the input on stdin and closes it so the tool sees the end of its input. Returns true only
// for a normal exit with code 0 within two minutes.
bool RunTool(const QString &program, const QStringList &args, const QByteArray &input = {})
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted(10000))
        return false;
    process.write(input);
    process.closeWriteChannel();
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Listening on port 0 lets the system pick a free port. The probe closes when it goes out of
// scope, so the number can be handed to the server.
int FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

// A server that compares table names case-sensitively would fail half-way
// through the statements: the connection refuses it up front.
TEST(DMBaseServerCheck, CaseSensitiveTableNamesAreRefused)
{
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/data");
    const QString socket = dir.path() + QStringLiteral("/sock");
    // The data directory must be created with the same lower-case setting that the server starts
    // with below.
    ASSERT_TRUE(RunTool(QStringLiteral("mariadb-install-db"),
                    {QStringLiteral("--no-defaults"), QStringLiteral("--user=root"), QStringLiteral("--datadir=") + data,
                     QStringLiteral("--auth-root-authentication-method=normal"), QStringLiteral("--skip-test-db"),
                     QStringLiteral("--lower-case-table-names=0")}));
    const int port = FreePort();
    QProcess server;
    server.start(QStringLiteral("mariadbd"),
                 {QStringLiteral("--no-defaults"), QStringLiteral("--user=root"), QStringLiteral("--datadir=") + data,
                  QStringLiteral("--bind-address=127.0.0.1"), QStringLiteral("--port=%1").arg(port),
                  QStringLiteral("--socket=") + socket, QStringLiteral("--skip-name-resolve"),
                  QStringLiteral("--skip-log-bin"), QStringLiteral("--lower-case-table-names=0")});
    ASSERT_TRUE(server.waitForStarted(10000));
    const QStringList client = {QStringLiteral("--socket=") + socket, QStringLiteral("-uroot")};
    bool ready = false;
    // Polls for up to 120 tries, 250 ms apart (about 30 seconds), until a client can run a query
    // through the socket.
    for (int i = 0; i < 120 && !ready; ++i) {
        ready = RunTool(QStringLiteral("mariadb"), client + QStringList{QStringLiteral("-e"), QStringLiteral("select 1")});
        if (!ready)
            QThread::msleep(250);
    }
    ASSERT_TRUE(ready);
    // The SQL goes in on stdin. The user is created for any host because the connection under test
    // comes over TCP, not the socket.
    ASSERT_TRUE(RunTool(QStringLiteral("mariadb"), client,
                    "CREATE DATABASE central; CREATE USER 'u'@'%' IDENTIFIED BY 'p'; GRANT ALL ON *.* TO 'u'@'%';"));

    WriteFileBytes(dir.path() + QStringLiteral("/kcentral_config.ini"),
                   Cp1251::encode(QStringLiteral("[Main]\r\nServerName=127.0.0.1:%1\r\nUserName=u\r\nPassword=p\r\n"
                                                 "DataBaseName=central\r\n").arg(port)));
    {
        // The TDMBase is scoped so it is destroyed before the server is stopped.
        TOptions options(QString(), dir.path());
        TDMBase db(&options);
        EXPECT_FALSE(db.Connected());
        EXPECT_TRUE(db.LastError.contains(QStringLiteral("lower_case_table_names=1"))) << db.LastError.toStdString();
    }
    server.terminate();
    server.waitForFinished(30000);
}
