/*
 * Drives CliProgram with argument lists that fail during parsing, before any database work or at
 * the connection, and checks each exit code and error text. The codes are 64 for wrong usage, 1
 * for failures that need no database and 2 when the server cannot be reached. The help for the
 * program and for each command must show the usage, the common options and the exit code table.
 * The fixture makes a temporary folder, an INI aimed at a local port with no listener, and a
 * folder-style update file, and every run goes through Run.
 */
#include "CliProgram.h"
#include "QtPrinters.h"
#include "TestFiles.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The command line of the console as a whole: the parser, the help, the
// exit codes and the messages that come before any database work.
namespace {

// SetUp must succeed before any test body runs, because both the dead INI and the UPD.FIX file
// live in the temporary folder.
class CliCommandLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A port nobody listens on: connecting fails at once.
        QTcpServer probe;
        // Listening on the local host without a port makes the system pick a free one; closing it
        // right after leaves that port number with no listener.
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        deadPort = probe.serverPort();
        probe.close();
        // The INI has only ASCII text, so its Latin-1 bytes are the same as in any single-byte
        // code page; it points at the dead port with a database name the server would not have.
        WriteFileBytes(deadIni, QStringLiteral("[Main]\r\nServerName=127.0.0.1:%1\r\nUserName=kcnobody\r\n"
                                               "Password=x\r\nDataBaseName=KcNoSuchBase\r\n")
                                    .arg(deadPort)
                                    .toLatin1());
        // A folder-type update file, used by the "apply-file" case, which must refuse it because
        // only a ".FXC" file is applied on its own.
        WriteFileBytes(Path(QStringLiteral("UPD.FIX")), "<nzok_update_date>01.03.2011</nzok_update_date>");
    }
    QString Path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    // Passes the temporary folder as both of Run's folder arguments for every call.
    CliProgram::Result Run(const QStringList &args) const { return cli.Run(args, dir.path(), dir.path()); }

    QTemporaryDir dir;
    // Initialised from dir.path(), so it relies on dir being declared before it and therefore
    // built first.
    const QString deadIni = dir.path() + QStringLiteral("/dead.ini");
    quint16 deadPort = 0;
    CliProgram cli;
};

TEST_F(CliCommandLineTest, ExitCodesAndMessagesFollowOneTable)
{
    // A path with a space and Cyrillic letters that never exists; no case may create it.
    const QString missing = Path(QStringLiteral("няма такава"));
    const QString config = QStringLiteral("--config");
    // One row per run: the arguments, the exit code expected, and a piece of text that must appear
    // somewhere in the error stream.
    const struct
    {
        QStringList args;
        int exitCode;
        QString err; // a part of the error stream
    } cases[] = {
        {{}, 64, QStringLiteral("Не е посочена команда.")},
        {{QStringLiteral("frobnicate")}, 64, QStringLiteral("Непозната команда „frobnicate“.")},
        {{QStringLiteral("--frob"), QStringLiteral("check")}, 64, QStringLiteral("Непознат параметър „--frob“.")},
        {{QStringLiteral("apply"), missing, QStringLiteral("--bogus")}, 64,
         QStringLiteral("Командата „apply“ няма параметър „--bogus“.\nУпотреба: kcentral-cli apply ПАПКА")},
        {{QStringLiteral("apply")}, 64, QStringLiteral("Липсват аргументи на командата „apply“.")},
        {{QStringLiteral("scan"), missing, QStringLiteral("b")}, 64, QStringLiteral("Излишен аргумент „b“.")},
        {{QStringLiteral("apply"), missing, QStringLiteral("--select")}, 64,
         QStringLiteral("Параметърът „--select“ изисква стойност (i,j,...).")},
        {{QStringLiteral("apply"), QStringLiteral("--force=1"), missing}, 64,
         QStringLiteral("Параметърът „--force“ не приема стойност.")},
        {{QStringLiteral("apply"), QStringLiteral("--force"), missing, QStringLiteral("--force")}, 64,
         QStringLiteral("Параметърът „--force“ е даден повече от веднъж.")},
        {{QStringLiteral("apply"), QStringLiteral("--format"), QStringLiteral("xml"), missing}, 64,
         QStringLiteral("--format: text или json.")},
        {{QStringLiteral("env"), QStringLiteral("put"), QStringLiteral("X")}, 64, QStringLiteral("Очаква се „get ИМЕ")},
        {{QStringLiteral("history"), QStringLiteral("periods"), QStringLiteral("--apply")}, 64,
         QStringLiteral("Очаква се „periods“")},
        {{QStringLiteral("verify-scripts")}, 64, QStringLiteral("„--firebird БАЗА.fdb“")},
        // Failures that need no database.
        {{QStringLiteral("scan"), missing}, 1, QStringLiteral("Папката %1 не съществува.").arg(missing)},
        {{QStringLiteral("apply"), QStringLiteral("--select"), QStringLiteral("0"), missing}, 1,
         QStringLiteral("не съществува.")},
        {{QStringLiteral("apply-file"), QStringLiteral("UPD.FIX")}, 1,
         QStringLiteral("UPD.FIX е добавка от папка. Добавка се прилага самостоятелно като файл с разширение „.FXC“")},
        {{QStringLiteral("unpack"), missing, Path(QStringLiteral("out"))}, 1, QStringLiteral("не съществува")},
        {{QStringLiteral("pack"), Path(QStringLiteral("c.zip")), missing}, 1, QStringLiteral("няма такъв файл или папка")},
        // No database: the host and port tried, and what to check; the common options go anywhere.
        {{config, deadIni, QStringLiteral("check")}, 2,
         QStringLiteral("Опит за връзка със сървър 127.0.0.1, порт %1, база данни „KcNoSuchBase“, потребител "
                        "„kcnobody“.")
             .arg(deadPort)},
        {{QStringLiteral("check"), config, deadIni}, 2, QStringLiteral("Проверете дали сървърът на базата данни работи")},
        {{QStringLiteral("apply"), QStringLiteral("--yes"), dir.path(), QStringLiteral("--config=") + deadIni}, 2,
         QStringLiteral("порт %1").arg(deadPort)},
        {{config, deadIni, QStringLiteral("env"), QStringLiteral("--"), QStringLiteral("get"), QStringLiteral("--x")}, 2,
         QStringLiteral("Грешка при свързването с БД!")},
    };
    // Each row also checks that no English "usage" text leaks into the error stream and that
    // standard output stays empty, whether the run fails in parsing or at the connection.
    for (const auto &c : cases) {
        const CliProgram::Result run = Run(c.args);
        const std::string what = c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(run.exitCode, c.exitCode) << what << "\n" << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.err)) << what << "\n" << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("usage"), Qt::CaseInsensitive)) << what;
        EXPECT_TRUE(run.out.isEmpty()) << what << "\n" << run.out.toStdString();
    }
    // The "unpack" row names "out" as its target; a missing container must fail before that folder
    // is made.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("out"))));
}

// The general help lists every command; each command's help gives its usage,
// what it does, its options and the table of exit codes.
TEST_F(CliCommandLineTest, EveryCommandHasItsHelp)
{
    // "--help" and "-h" must give the same general help, with exit code 0 and the exit code table
    // on standard output.
    for (const QStringList &args : {QStringList{QStringLiteral("--help")}, QStringList{QStringLiteral("-h")}}) {
        const CliProgram::Result general = Run(args);
        EXPECT_EQ(general.exitCode, 0);
        EXPECT_TRUE(general.out.contains(QStringLiteral("Кодове на изход:\n  0   изпълнено\n  1   неуспех или отказ")))
            << general.out.toStdString();
        EXPECT_TRUE(general.out.contains(QStringLiteral("  3   няма какво да се направи")));
        EXPECT_TRUE(general.out.contains(QStringLiteral("  64  грешна употреба")));
    }
    const QString general = Run({QStringLiteral("--help")}).out;
    // The command names are read from the help: the block after "Команди:" up to the first blank
    // line, one command per line. For example, a line such as "  apply  ..." yields "apply".
    const QString commandList = general.section(QStringLiteral("Команди:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    QStringList names;
    for (const QString &line : commandList.split(QLatin1Char('\n')))
        names << line.trimmed().section(QLatin1Char(' '), 0, 0);
    // This guards the loop below, which would pass with no checks if the help text could not be
    // parsed into names.
    EXPECT_TRUE(names.contains(QStringLiteral("apply")) && names.contains(QStringLiteral("verify-scripts")))
        << general.toStdString();
    for (const QString &name : names) {
        // "--help" before or after the command name.
        for (const QStringList &args : {QStringList{name, QStringLiteral("--help")}, QStringList{QStringLiteral("--help"), name}}) {
            const CliProgram::Result run = Run(args);
            EXPECT_EQ(run.exitCode, 0) << name.toStdString();
            EXPECT_TRUE(run.out.startsWith(QStringLiteral("Употреба: kcentral-cli ") + name)) << run.out.toStdString();
            EXPECT_TRUE(run.out.contains(QStringLiteral("Общи параметри:\n  --config ФАЙЛ"))) << name.toStdString();
            EXPECT_TRUE(run.out.contains(QStringLiteral("Кодове на изход:"))) << name.toStdString();
        }
    }
    // Texts that only a given command's help is expected to contain, each looked up with
    // "<command> --help".
    const struct
    {
        QString command;
        QString text;
    } details[] = {
        {QStringLiteral("apply"), QStringLiteral("Позициите на „--select“ се броят от 0")},
        {QStringLiteral("apply"), QStringLiteral("  --select i,j,...")},
        {QStringLiteral("scan"), QStringLiteral("Позициите се броят от 0")},
        {QStringLiteral("env"), QStringLiteral("ЗАПИСВА я в базата със стойността ПО_ПОДРАЗБИРАНЕ")},
        {QStringLiteral("apply-file"), QStringLiteral("файл „.FIX“ се отказва")},
        {QStringLiteral("unpack"), QStringLiteral("като я създава, ако липсва")},
    };
    for (const auto &d : details)
        EXPECT_TRUE(Run({d.command, QStringLiteral("--help")}).out.contains(d.text)) << d.text.toStdString();
}

} // namespace
