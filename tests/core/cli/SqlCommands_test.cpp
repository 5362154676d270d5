/*
 * Exercises the console's sql-send and sql-pack commands against a test database whose chain holds
 * pharmacies 1 and 2. sql-send takes a MySQL and a Firebird script file, or one dual-SQL (.csf)
 * file, raises one system-operation request and leaves its scripts as my_<id>.sql and fb_<id>.sql
 * in the scripts folder the INI names. sql-pack joins two script files into a .csf file and raises
 * nothing. The tests read back the request rows, their status rows and the script bytes. They also
 * check that the refused commands here write neither rows nor files and exit with 1, or with 64
 * for a command line the program does not accept.
 */
#include "CliProgram.h"
#include "QtPrinters.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "foundation/Cp1251.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The console's system-operation commands on a chain of the pharmacies A (1) and B (2).
class CliSqlCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = database.Connect(); // writes an INI of its own: the test's INI comes after it
        // Besides 0, pharmacies 1 and 2 are the only destinations the commands accept; the refusal
        // test uses 3, 9 and 01 as unknown ones.
        db->ExecSQL(QStringLiteral("INSERT INTO PHARMACY (ID, NAME) VALUES (1, 'A'), (2, 'B')"));
        ini = database.AppDir() + QStringLiteral("/kcentral_config.ini");
        // The scripts folder lies in the app folder, where File and Script look for files.
        database.MakeOptions(QStringLiteral("SQLCmdFilesFolder=%1/scripts\r\n").arg(database.AppDir())).reset();
    }

    QString File(const QString &name) const { return database.AppDir() + QLatin1Char('/') + name; }
    // The test's INI goes before every command's own arguments.
    CliProgram::Result Run(const QStringList &args) const
    {
        return cli.Run(QStringList{QStringLiteral("--config"), ini} + args);
    }
    // Reads the script a command left for a request: kind "my" and request 5 give
    // scripts/my_5.sql.
    QByteArray Script(const char *kind, int request) const
    {
        return ReadFileBytes(File(QStringLiteral("scripts/%1_%2.sql").arg(QLatin1String(kind)).arg(request)));
    }
    // Used to prove that a refused or pack-only command raised no request.
    int Count(const QString &table) { return db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }

    TestDatabase database;
    CliProgram cli;
    QString ini;
    std::unique_ptr<TDMBase> db;
};

} // namespace

TEST_F(CliSqlCommandsTest, SendingTwoScriptFilesRaisesOneRequestForTheDestination)
{
    // The MySQL script is written in Windows-1251 and ends with a blank line.
    WriteFileBytes(File(QStringLiteral("central.sql")), Cp1251::encode(QStringLiteral("UPDATE A SET N = 'Аналгин';/*stmt_lim*/\r\n\r\n")));
    WriteFileBytes(File(QStringLiteral("pharmacy.sql")), "UPDATE A SET N = 1;\r\n\r\nCOMMIT;");
    const CliProgram::Result run =
        Run({QStringLiteral("sql-send"), QStringLiteral("--mysql"), File(QStringLiteral("central.sql")), QStringLiteral("--firebird"),
             File(QStringLiteral("pharmacy.sql")), QStringLiteral("--dest"), QStringLiteral("2"), QStringLiteral("--remark"),
             QStringLiteral("ръчно")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The table starts empty, so the highest ID is the request this send raised.
    const int request = db->GetValue(QStringLiteral("SELECT MAX(ID) FROM ACTION_REQUEST")).toInt();
    EXPECT_EQ(run.out, QStringLiteral("Генерирана е заявка с номер %1!\n").arg(request));
    // The fields run together: NOM_ID, ACTION_ID, NOM_KEY and REMARK, then DEST_PHARM_ID after the
    // bar, so a change in any of them changes the string.
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT CONCAT(NOM_ID, ACTION_ID, NOM_KEY, REMARK, '|', DEST_PHARM_ID) FROM "
                                          "ACTION_REQUEST"))
                  .toString(),
              QStringLiteral("620ръчно|2"));
    // Both pharmacies of the chain get a status row, although the destination is pharmacy 2.
    EXPECT_EQ(FirstColumnTexts(*db, QStringLiteral("SELECT PHARM_ID FROM ACTION_REQUEST_STATUS ORDER BY PHARM_ID")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // The lines go unchanged, blank ones included, as the editor sends its memos.
    EXPECT_EQ(Script("my", request), Cp1251::encode(QStringLiteral("UPDATE A SET N = 'Аналгин';/*stmt_lim*/\r\n")));
    // Compared with the MySQL script, whose trailing blank line left a single line break, this
    // script keeps its inner blank line and gets no line break added after its last line.
    EXPECT_EQ(Script("fb", request), QByteArray("UPDATE A SET N = 1;\r\n\r\nCOMMIT;"));
}

// Script files in UTF-8 (with or without the byte-order mark) are read as
// UTF-8 and the console says so; the scripts leave in Windows-1251 as typed.
// A dual-SQL file is always Windows-1251: one in UTF-8 is refused.
TEST_F(CliSqlCommandsTest, ScriptFilesInUtf8AreReadAsUtf8)
{
    // No byte-order mark here; the Firebird file below starts with the UTF-8 mark EF BB BF.
    WriteFileBytes(File(QStringLiteral("central.sql")), QStringLiteral("UPDATE A SET N = 'Трифарма';/*stmt_lim*/").toUtf8());
    WriteFileBytes(File(QStringLiteral("pharmacy.sql")), "\xEF\xBB\xBF" + QStringLiteral("UPDATE A SET N = 'Трифарма';").toUtf8());
    const CliProgram::Result run = Run({QStringLiteral("sql-send"), QStringLiteral("--mysql"), File(QStringLiteral("central.sql")),
                                        QStringLiteral("--firebird"), File(QStringLiteral("pharmacy.sql"))});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // A notice on standard error for each file, the one with the mark and the one without.
    for (const char *name : {"central.sql", "pharmacy.sql"})
        EXPECT_TRUE(run.err.contains(QStringLiteral("Файлът %1 е в кодировка UTF-8 и е прочетен като UTF-8.")
                                         .arg(File(QLatin1String(name)))))
            << run.err.toStdString();
    const int request = db->GetValue(QStringLiteral("SELECT MAX(ID) FROM ACTION_REQUEST")).toInt();
    // Both scripts are stored re-encoded, as the same bytes Cp1251::encode gives for the text.
    EXPECT_EQ(Script("my", request), Cp1251::encode(QStringLiteral("UPDATE A SET N = 'Трифарма';/*stmt_lim*/")));
    EXPECT_EQ(Script("fb", request), Cp1251::encode(QStringLiteral("UPDATE A SET N = 'Трифарма';")));

    // A dual-SQL file written in UTF-8, with a Cyrillic literal in its Firebird part.
    WriteFileBytes(File(QStringLiteral("utf8.csf")), QStringLiteral("<mysql_data>\r\nA;\r\n</mysql_data>\r\n<fbsql_data "
                                                                    "dest_pharm_id=\"0\">\r\nUPDATE A SET N = 'Трифарма';\r\n"
                                                                    "</fbsql_data>\r\n").toUtf8());
    const CliProgram::Result refused = Run({QStringLiteral("sql-send"), QStringLiteral("--csf"), File(QStringLiteral("utf8.csf"))});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("е в кодировка UTF-8, а се очаква Windows-1251"))) << refused.err.toStdString();
    // The refused send raised nothing: the one request is still the one from the first send.
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST")), 1);
}

TEST_F(CliSqlCommandsTest, APackWrittenByTheConsoleIsSentAsTheEditorLoadsIt)
{
    // The MySQL file has a blank line between its two statements; the Firebird file starts with a
    // line break and has a blank line inside.
    WriteFileBytes(File(QStringLiteral("central.sql")), "A;/*stmt_lim*/\r\n\r\nB;/*stmt_lim*/");
    WriteFileBytes(File(QStringLiteral("pharmacy.sql")), "\r\nC;\r\n\r\nD;");
    // The destination follows --dest, and the output file is the last argument.
    const QStringList pack{QStringLiteral("sql-pack"), QStringLiteral("--mysql"), File(QStringLiteral("central.sql")),
                           QStringLiteral("--firebird"), File(QStringLiteral("pharmacy.sql")), QStringLiteral("--dest"),
                           QStringLiteral("1"), File(QStringLiteral("pair.csf"))};
    const CliProgram::Result packed = Run(pack);
    ASSERT_EQ(packed.exitCode, 0) << packed.err.toStdString();
    EXPECT_EQ(packed.out, QStringLiteral("Записан е файл %1\n").arg(File(QStringLiteral("pair.csf"))));
    // Each script goes between its tags with CRLF after each tag and after the script, and the
    // destination becomes the dest_pharm_id attribute; the scripts' own lines, blank ones
    // included, are kept.
    const QByteArray bytes("<mysql_data>\r\nA;/*stmt_lim*/\r\n\r\nB;/*stmt_lim*/\r\n</mysql_data>\r\n"
                           "<fbsql_data dest_pharm_id=\"1\">\r\n\r\nC;\r\n\r\nD;\r\n</fbsql_data>\r\n");
    EXPECT_EQ(ReadFileBytes(File(QStringLiteral("pair.csf"))), bytes);
    // Packing writes the file but raises no request.
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST")), 0);

    // An existing file is replaced only with "--yes".
    WriteFileBytes(File(QStringLiteral("pair.csf")), "old");
    // Without --yes the existing file is kept: the exists message goes to standard output, the
    // refusal to standard error, and the exit code is 1.
    const CliProgram::Result kept = Run(pack);
    EXPECT_EQ(kept.exitCode, 1);
    EXPECT_TRUE(kept.out.contains(QStringLiteral("Избраният файл вече съществува!"))) << kept.out.toStdString();
    EXPECT_TRUE(kept.err.contains(QStringLiteral("не е записан"))) << kept.err.toStdString();
    EXPECT_EQ(ReadFileBytes(File(QStringLiteral("pair.csf"))), QByteArray("old"));
    // --yes goes before the command name, as an option of the whole program.
    EXPECT_EQ(Run(QStringList{QStringLiteral("--yes")} + pack).exitCode, 0);
    EXPECT_EQ(ReadFileBytes(File(QStringLiteral("pair.csf"))), bytes);

    // Sending the pack raises the request with the destination taken from its attribute.
    const CliProgram::Result sent = Run({QStringLiteral("sql-send"), QStringLiteral("--csf"), File(QStringLiteral("pair.csf"))});
    ASSERT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    const int request = db->GetValue(QStringLiteral("SELECT MAX(ID) FROM ACTION_REQUEST")).toInt();
    EXPECT_EQ(sent.out, QStringLiteral("Генерирана е заявка с номер %1!\n").arg(request));
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT DEST_PHARM_ID FROM ACTION_REQUEST")).toInt(), 1);
    // Loaded from the pack, the MySQL script has lost its blank line, while the Firebird script
    // comes back byte for byte, leading line break and blank line included.
    EXPECT_EQ(Script("my", request), QByteArray("A;/*stmt_lim*/\r\nB;/*stmt_lim*/"));
    EXPECT_EQ(Script("fb", request), QByteArray("\r\nC;\r\n\r\nD;"));
}

TEST_F(CliSqlCommandsTest, RefusedCommandsSayWhyAndRaiseNothing)
{
    // An empty script file; empty.csf has a blank MySQL part and an empty Firebird part, so both
    // ways of sending have nothing to raise.
    WriteFileBytes(File(QStringLiteral("empty.sql")), "");
    WriteFileBytes(File(QStringLiteral("one.sql")), "A;");
    WriteFileBytes(File(QStringLiteral("empty.csf")), "<mysql_data>\r\n\r\n</mysql_data>\r\n<fbsql_data dest_pharm_id=\"0\">\r\n</fbsql_data>\r\n");
    // Its destination 9 is no pharmacy of the chain.
    WriteFileBytes(File(QStringLiteral("elsewhere.csf")), "<mysql_data>A;</mysql_data><fbsql_data dest_pharm_id=\"9\">B;</fbsql_data>");
    const QString empty = File(QStringLiteral("empty.sql"));
    const QString one = File(QStringLiteral("one.sql"));
    // %1 is the destination as typed, so "01" is quoted as "01" and not taken as pharmacy 1.
    const QString unknown = QStringLiteral("Няма аптека с номер \"%1\"! Посочете 0 (всички аптеки) или номер на аптека от веригата.\n");
    // Exit code 1 marks a refusal with a message. 64 marks a command line the program rejects: no
    // --firebird, --csf mixed with a script file or --dest, an extra argument, or a pack with no
    // --dest or no value after it.
    const struct
    {
        QStringList args;
        int exitCode;
        QString err; // empty: only the exit code is checked
    } cases[] = {
        {{QStringLiteral("sql-send"), QStringLiteral("--mysql"), empty, QStringLiteral("--firebird"), empty}, 1,
         QStringLiteral("Не може да бъде подадена празна заявка!\n")},
        {{QStringLiteral("sql-send"), QStringLiteral("--csf"), File(QStringLiteral("empty.csf"))}, 1,
         QStringLiteral("Не може да бъде подадена празна заявка!\n")},
        {{QStringLiteral("sql-send"), QStringLiteral("--mysql"), one, QStringLiteral("--firebird"), empty, QStringLiteral("--dest"),
          QStringLiteral("9")},
         1, unknown.arg(QStringLiteral("9"))},
        {{QStringLiteral("sql-send"), QStringLiteral("--mysql"), one, QStringLiteral("--firebird"), empty, QStringLiteral("--dest"),
          QStringLiteral("01")},
         1, unknown.arg(QStringLiteral("01"))},
        {{QStringLiteral("sql-send"), QStringLiteral("--csf"), File(QStringLiteral("elsewhere.csf"))}, 1, unknown.arg(QStringLiteral("9"))},
        {{QStringLiteral("sql-send"), QStringLiteral("--mysql"), File(QStringLiteral("none.sql")), QStringLiteral("--firebird"), one},
         1, QStringLiteral("Избраният файл %1 не съществува!\n").arg(File(QStringLiteral("none.sql")))},
        {{QStringLiteral("sql-pack"), QStringLiteral("--mysql"), one, QStringLiteral("--firebird"), one, QStringLiteral("--dest"),
          QStringLiteral("3"), File(QStringLiteral("out.csf"))},
         1, unknown.arg(QStringLiteral("3"))},
        {{QStringLiteral("sql-send"), QStringLiteral("--mysql"), one}, 64, {}},
        {{QStringLiteral("sql-send"), QStringLiteral("--csf"), one, QStringLiteral("--mysql"), one}, 64, {}},
        {{QStringLiteral("sql-send"), QStringLiteral("--csf"), one, QStringLiteral("--dest"), QStringLiteral("1")}, 64, {}},
        {{QStringLiteral("sql-send"), QStringLiteral("--mysql"), one, QStringLiteral("--firebird"), one, QStringLiteral("extra")}, 64, {}},
        {{QStringLiteral("sql-pack"), QStringLiteral("--mysql"), one, QStringLiteral("--firebird"), one, File(QStringLiteral("out.csf"))},
         64, {}},
        {{QStringLiteral("sql-pack"), QStringLiteral("--mysql"), one, QStringLiteral("--firebird"), one, QStringLiteral("--dest")}, 64, {}},
    };
    // All cases run on the same database, so any case that raised a request would show in the
    // count after the loop.
    for (const auto &c : cases) {
        const CliProgram::Result run = Run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(QLatin1Char(' ')).toStdString();
        // The first connection to a database may warn about the history metadata first.
        if (!c.err.isEmpty())
            EXPECT_TRUE(run.err.endsWith(c.err)) << run.err.toStdString();
    }
    // Not even the cases that got past argument checking raised a request.
    EXPECT_EQ(Count(QStringLiteral("ACTION_REQUEST")), 0);
    // Both packs aimed at out.csf, the one to pharmacy 3 and the one without --dest, were refused
    // before writing it.
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("out.csf"))));
}
