/*
 * Checks the console's verify-scripts command, which runs the Firebird scripts of pending
 * system-operation requests on a copy of a pharmacy database. RaiseScript stores each request
 * through TSQLDataPack and CreateActionRequest. The command reports each request with its
 * statement count and OK on standard output, or the failing statement and the server's error on
 * standard error. It stops at the first failure and leaves the given database file as it was.
 * --from sets the first request to run.
 */
#include "CliProgram.h"
#include "PharmacyDatabase.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "business/SQLDataPack.h"
#include "foundation/Cp1251.h"

#include <gtest/gtest.h>

namespace {

// Raises a system-operation request whose pharmacy script is `script`.
int RaiseScript(TDMBase &db, const TOptions &options, const QString &script)
{
    TSQLDataPack pack(db, options);
    pack.SetID(0);
    // The script becomes the pack's Firebird lines, one for each CRLF-separated line.
    pack.SQLFB = script.split(QStringLiteral("\r\n"));
    QString error;
    // A failure is reported with its error text, and the request ID is still returned.
    EXPECT_TRUE(TNomenclatureObject::CreateActionRequest(pack, QStringLiteral("проба"), 0, error)) << error.toStdString();
    return pack.ActionRequestID;
}

// A central database with its scripts folder, and a pharmacy database.
class CliVerifyScripts : public ::testing::Test
{
protected:
    // Checks the connection the db member opened when the fixture was built.
    void SetUp() override { ASSERT_TRUE(db.Connected()); }

    TestDatabase database;
    const QString ini = database.AppDir() + QStringLiteral("/kcentral_config.ini");
    // Members are built in declaration order: database first, then ini and options from it, then
    // db from the options pointer, so options must stay declared above db.
    const std::unique_ptr<TOptions> options =
        database.MakeOptions(QStringLiteral("SQLCmdFilesFolder=%1/scripts\r\n").arg(database.AppDir()));
    TDMBase db{options.get()};
    PharmacyDatabase pharmacy;
};

} // namespace

TEST_F(CliVerifyScripts, RunsThePendingScriptsOnACopyAndStopsAtTheFirstFailure)
{
    const QByteArray before = ReadFileBytes(pharmacy.FileName());

    // A failing script in a request already marked processed: the command never reports it, so it
    // does not stop the run.
    const int processed = RaiseScript(db, *options, QStringLiteral("DELETE FROM NO_SUCH_TABLE;"));
    db.ExecSQL(QStringLiteral("UPDATE ACTION_REQUEST SET IS_PROCESSED = 'T' WHERE ID = %1").arg(processed));
    // The first statement's string literal holds a semicolon, a doubled quote, double quotes and a
    // backslash, and the report must still count two statements.
    const int good = RaiseScript(db, *options, QStringLiteral("INSERT INTO DISEASE (ID,MKB,NAME,IS_ACTIVE,IS_CHRONIC) VALUES "
                                                              "(GEN_ID(DISEASE_ID, 1),'A00','O''Нийл; \"x\":\\','T','F');\r\n"
                                                              "EXECUTE PROCEDURE SP_NOTIFY_ALL_OF('LAST_UPD_DISEA');"));
    // The second statement lacks its closing parenthesis; the error names it as statement 2, with
    // the server's "Token unknown".
    const int bad = RaiseScript(db, *options, QStringLiteral("UPDATE DISEASE SET IS_ACTIVE='F';\r\n"
                                                             "UPDATE DISEASE SET IS_ACTIVE='F' WHERE (MKB = 'A00'\r\n"
                                                             "UPDATE DISEASE SET IS_ACTIVE='T';"));
    // Raised after the failing request, so the first run never reaches it.
    const int later = RaiseScript(db, *options, QStringLiteral("UPDATE DISEASE SET IS_ACTIVE='T';"));

    const CliProgram cli;
    const QStringList verify{QStringLiteral("--config"), ini, QStringLiteral("verify-scripts"), QStringLiteral("--firebird"),
                             pharmacy.FileName()};
    const CliProgram::Result run = cli.Run(verify);
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Заявка %1: 2 оператора - OK").arg(good))) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("Заявка %1:").arg(processed)));
    EXPECT_TRUE(run.err.contains(QStringLiteral("Заявка %1: грешка\nОператор 2: UPDATE DISEASE SET IS_ACTIVE='F' WHERE (MKB = 'A00'").arg(bad)))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Token unknown"))) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("Заявка %1:").arg(later))); // stops at the first failure
    EXPECT_EQ(ReadFileBytes(pharmacy.FileName()), before);                       // the given file is never changed

    // Starting at the later request skips the failing one before it, and the run ends with a final
    // OK line.
    const CliProgram::Result fromLater = cli.Run(verify + QStringList{QStringLiteral("--from"), QString::number(later)});
    EXPECT_EQ(fromLater.exitCode, 0) << fromLater.err.toStdString();
    EXPECT_TRUE(fromLater.out.contains(QStringLiteral("Заявка %1: 1 оператора - OK\nOK").arg(later))) << fromLater.out.toStdString();

    // A start past the last request leaves nothing pending, which gives exit code 3.
    const CliProgram::Result none = cli.Run(verify + QStringList{QStringLiteral("--from"), QString::number(later + 1)});
    EXPECT_EQ(none.exitCode, 3); // nothing to do
    EXPECT_TRUE(none.out.contains(QStringLiteral("Няма чакащи заявки"))) << none.out.toStdString();

    const CliProgram::Result missing = cli.Run({QStringLiteral("--config"), ini, QStringLiteral("verify-scripts"),
                                                QStringLiteral("--firebird"), pharmacy.Folder() + QStringLiteral("/none.fdb")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("none.fdb не съществува!"))) << missing.err.toStdString();
    // A non-numeric --from, with no --firebird given, is a command-line error: 64.
    EXPECT_EQ(cli.Run({QStringLiteral("--config"), ini, QStringLiteral("verify-scripts"), QStringLiteral("--from"),
                       QStringLiteral("x")})
                  .exitCode,
              64);
}

// A UTF-8 script taken for Windows-1251 (as an older console sent it) runs on
// Firebird, but with "Холера" turned into "РҐРѕР»РµСЂР°": no OK for it.
TEST_F(CliVerifyScripts, AScriptOfMisreadUtf8IsNoSuccess)
{
    // Decoding the UTF-8 bytes as Windows-1251 gives the mojibake text that is stored as the
    // script.
    const int misread = RaiseScript(
        db, *options, Cp1251::decode(QStringLiteral("UPDATE DISEASE SET NAME='Холера' WHERE MKB='A00';").toUtf8()));

    const CliProgram::Result run = CliProgram().Run({QStringLiteral("--config"), ini, QStringLiteral("verify-scripts"),
                                                     QStringLiteral("--firebird"), pharmacy.FileName()});
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Заявка %1: грешка\nСкриптът е текст в кодировка UTF-8").arg(misread)))
        << run.err.toStdString();
    // Not even a final OK is printed once a request fails.
    EXPECT_FALSE(run.out.contains(QStringLiteral("OK")));
}
