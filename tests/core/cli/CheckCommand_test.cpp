/*
 * Tests the console's "check" command against a test database. The first run connects and creates
 * the history metadata, and a second run finds it in place and leaves a complete INI byte for byte
 * as it was. A configuration path that does not exist is refused with exit code 1 and is not
 * created. An INI whose only password is wrong ends with exit code 2 and the server's own error
 * text. Each call goes through RunCli, which uses a fresh CliProgram.
 */
#include "CliProgram.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "foundation/Cp1251.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The exit code and the two captured streams of one console run, copied out of CliProgram::Result.
struct CliRun
{
    int exitCode;
    QString out;
    QString err;
};

// Builds a new CliProgram for every call, so nothing held by one run can affect the next; only the
// argument list is passed.
CliRun RunCli(const QStringList &args)
{
    const CliProgram::Result run = CliProgram().Run(args);
    return {run.exitCode, run.out, run.err};
}

} // namespace

TEST(CliCheck, ConnectsAndEnsuresTheHistoryTable)
{
    TestDatabase database;
    database.MakeOptions().reset(); // writes the INI, completed with every key
    const QString ini = database.AppDir() + QStringLiteral("/kcentral_config.ini");
    // The bytes are taken before any run so the last check can prove that neither run rewrote the
    // file.
    const QByteArray before = ReadFileBytes(ini);

    const CliRun first = RunCli({QStringLiteral("--config"), ini, QStringLiteral("check")});
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    // Only the last line of the trimmed output is compared, since progress lines may come before
    // the final "OK".
    EXPECT_EQ(first.out.trimmed().split(QLatin1Char('\n')).last(), QStringLiteral("OK"));
    EXPECT_TRUE(first.err.contains(QStringLiteral("Създадени са метаданни за история по НЗОК!")));

    // By now the first run has created the metadata, so the creation notice must be absent and the
    // exit code still 0.
    const CliRun second = RunCli({QStringLiteral("--config"), ini, QStringLiteral("check")});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_FALSE(second.err.contains(QStringLiteral("Създадени")));
    EXPECT_EQ(ReadFileBytes(ini), before); // a complete INI is never rewritten
}

// A mistyped "--config" is refused: no file of that name is created.
TEST(CliCheck, AConfigurationFileThatDoesNotExistIsRefused)
{
    TestDatabase database;
    const QString ini = database.AppDir() + QStringLiteral("/missing.ini");
    const CliRun run = RunCli({QStringLiteral("--config"), ini, QStringLiteral("check")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Конфигурационният файл „%1“ не съществува.").arg(ini))) << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ini));
}

TEST(CliCheck, WrongPasswordPrintsTheConnectionError)
{
    TestDatabase database;
    const QString ini = database.AppDir() + QStringLiteral("/kcentral_config.ini");
    database.MakeOptions(QStringLiteral("Password=wrong\r\n")).reset(); // the first Password key wins: keep it out
    QString text = Cp1251::decode(ReadFileBytes(ini));
    // The pattern matches each "Password=" entry up to its CR LF and drops it, so the key appended
    // below is the file's only password.
    text.replace(QRegularExpression(QStringLiteral("Password=[^\r]*\r\n")), QString());
    // The text is decoded from and re-encoded to CP1251 so any non-ASCII values in the INI survive
    // the edit.
    WriteFileBytes(ini, Cp1251::encode(text + QStringLiteral("Password=wrong\r\n")));

    const CliRun run = RunCli({QStringLiteral("--config"), ini, QStringLiteral("check")});
    // Exit code 2 is the code for a failed connection; the message keeps the CR LF line ending
    // checked below.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Грешка при свързването с БД!\r\n"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Access denied")));
}
