/*
 * Checks the file that pairs a MySQL script with a Firebird script. SaveDualSQLFile writes the two
 * scripts between <mysql_data> and <fbsql_data dest_pharm_id="N"> tags, in Windows-1251 with CRLF
 * line ends. ReadDualSQLFile finds the tags in any case, drops blank MySQL lines and parses the
 * destination. Failures raise EKCentralError carrying the file name. A save asks the operator,
 * through a RecordingOperator, before replacing a file. It refuses scripts that could not be read
 * back before asking, and removes the old file only once the new one is whole.
 */
#include "FileSizeLimit.h"
#include "QtPrinters.h"
#include "RecordingOperator.h"
#include "TestFiles.h"
#include "foundation/Cp1251.h"
#include "foundation/Errors.h"
#include "sqleditor/DualSQLFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary folder. The recording operator keeps every message box it was
// shown and answers with ui.answer.
class DualSQLFileTest : public ::testing::Test
{
protected:
    QString Path(const QString &name) const { return dir.filePath(name); }
    // The message of the error `call` raises; empty when it raises none.
    template <typename Call> static QString ErrorOf(Call call)
    {
        // Only EKCentralError is caught. Any other exception leaves ErrorOf and fails the test.
        try {
            call();
        } catch (const EKCentralError &e) {
            return e.message();
        }
        return {};
    }

    QTemporaryDir dir;
    RecordingOperator ui;
};

} // namespace

TEST_F(DualSQLFileTest, SavedByteForByteAndReadBackWithoutBlankCentralLines)
{
    // Both scripts contain blank lines: the MySQL ones are written out and then dropped on
    // reading, while the Firebird ones survive the round trip.
    const QStringList mySQL{QStringLiteral("UPDATE ARTICLE SET NAME = 'Аналгин' WHERE ID = 1;/*stmt_lim*/"), QString(),
                            QStringLiteral("  "), QStringLiteral("DELETE FROM X;/*stmt_lim*/")};
    const QStringList firebird{QString(), QStringLiteral("UPDATE ARTICLE SET NAME = 'Аналгин' WHERE ID = 1;"), QString(),
                               QStringLiteral("COMMIT;")};
    ASSERT_TRUE(SaveDualSQLFile(ui, Path(QStringLiteral("pair.csf")), mySQL, 12, firebird));
    // No box is shown, since there is no file to replace yet.
    EXPECT_TRUE(ui.boxes.isEmpty()); // a new file asks nothing
    EXPECT_EQ(ReadFileBytes(Path(QStringLiteral("pair.csf"))),
              Cp1251::encode(QStringLiteral("<mysql_data>\r\n"
                                            "UPDATE ARTICLE SET NAME = 'Аналгин' WHERE ID = 1;/*stmt_lim*/\r\n"
                                            "\r\n"
                                            "  \r\n"
                                            "DELETE FROM X;/*stmt_lim*/\r\n"
                                            "</mysql_data>\r\n"
                                            "<fbsql_data dest_pharm_id=\"12\">\r\n"
                                            "\r\n"
                                            "UPDATE ARTICLE SET NAME = 'Аналгин' WHERE ID = 1;\r\n"
                                            "\r\n"
                                            "COMMIT;\r\n"
                                            "</fbsql_data>\r\n")));

    const TDualSQLFile file = ReadDualSQLFile(Path(QStringLiteral("pair.csf")));
    // Only the two MySQL lines with text come back. The empty line and the line of two spaces are
    // gone.
    EXPECT_EQ(file.MySQL, (QStringList{mySQL[0], mySQL[3]}));
    // The empty line that the opening tag's line break makes is dropped; the
    // script's own blank lines stay, the first one included.
    EXPECT_EQ(file.Firebird, firebird);
    // The destination keeps both its number and the text it was read from.
    EXPECT_TRUE(file.HasDestination);
    EXPECT_EQ(file.Destination, 12);
    EXPECT_EQ(file.DestinationText, QStringLiteral("12"));

    // Every pharmacy, and empty scripts.
    ASSERT_TRUE(SaveDualSQLFile(ui, Path(QStringLiteral("all.csf")), {}, 0, {}));
    EXPECT_EQ(ReadFileBytes(Path(QStringLiteral("all.csf"))),
              QByteArray("<mysql_data>\r\n</mysql_data>\r\n<fbsql_data dest_pharm_id=\"0\">\r\n</fbsql_data>\r\n"));
    const TDualSQLFile all = ReadDualSQLFile(Path(QStringLiteral("all.csf")));
    EXPECT_TRUE(all.MySQL.isEmpty());
    EXPECT_TRUE(all.Firebird.isEmpty());
    EXPECT_TRUE(all.HasDestination);
    EXPECT_EQ(all.Destination, 0);
}

TEST_F(DualSQLFileTest, TagsAreFoundWithoutRegardToCaseAndTheDestinationIsOptional)
{
    // Text before the first tag is ignored. Tag and attribute names match in any case, and a bare
    // "\n" also ends a line.
    WriteFileBytes(Path(QStringLiteral("upper.csf")),
                   "junk<MYSQL_DATA>A;/*stmt_lim*/</MySQL_Data>\n<FBSQL_DATA Dest_Pharm_ID=\"007\">B;\nC;</FbSql_Data>");
    const TDualSQLFile file = ReadDualSQLFile(Path(QStringLiteral("upper.csf")));
    EXPECT_EQ(file.MySQL, QStringList{QStringLiteral("A;/*stmt_lim*/")});
    EXPECT_EQ(file.Firebird, (QStringList{QStringLiteral("B;"), QStringLiteral("C;")}));
    // "007" parses to 7, while DestinationText keeps the leading zeros.
    EXPECT_EQ(file.Destination, 7);
    EXPECT_EQ(file.DestinationText, QStringLiteral("007")); // selects no item: no key is written so

    // Without the attribute there is no destination. Text on the tag's own line becomes the first
    // script line.
    WriteFileBytes(Path(QStringLiteral("nodest.csf")), "<mysql_data></mysql_data><fbsql_data>X</fbsql_data>");
    const TDualSQLFile noDestination = ReadDualSQLFile(Path(QStringLiteral("nodest.csf")));
    EXPECT_FALSE(noDestination.HasDestination);
    EXPECT_EQ(noDestination.Firebird, QStringList{QStringLiteral("X")});
}

TEST_F(DualSQLFileTest, FilesThatCannotBeReadAreRefusedWithTheirReason)
{
    const struct
    {
        const char *name;
        QByteArray bytes; // empty: no file at all
        QString message;
    } cases[] = {
        {"missing.csf", {}, QStringLiteral("Избраният файл %1 не съществува!")},
        {"letters.csf", "<mysql_data></mysql_data><fbsql_data dest_pharm_id=\"12a\"></fbsql_data>",
         QStringLiteral("Аптеката \"12a\" във файла %1 не е цяло число!")},
        {"empty-dest.csf", "<mysql_data></mysql_data><fbsql_data dest_pharm_id=\"\"></fbsql_data>",
         QStringLiteral("Аптеката \"\" във файла %1 не е цяло число!")},
        {"huge-dest.csf", "<mysql_data></mysql_data><fbsql_data dest_pharm_id=\"99999999999\"></fbsql_data>",
         QStringLiteral("Аптеката \"99999999999\" във файла %1 не е цяло число!")},
        {"no-firebird.csf", "<mysql_data>A</mysql_data>", QStringLiteral("Файлът %1 не съдържа скрипт за MySQL и скрипт за Firebird!")},
        {"cut.csf", "<mysql_data>A</mysql_data><fbsql_data dest_pharm_id=\"0\">B",
         QStringLiteral("Файлът %1 не съдържа скрипт за MySQL и скрипт за Firebird!")},
        {"no-mysql.csf", "<fbsql_data>B</fbsql_data>", QStringLiteral("Файлът %1 не съдържа скрипт за MySQL и скрипт за Firebird!")},
        {"plain.csf", "SELECT 1;", QStringLiteral("Файлът %1 не съдържа скрипт за MySQL и скрипт за Firebird!")},
    };
    for (const auto &c : cases) {
        const QString fileName = Path(QString::fromLatin1(c.name));
        // Nothing is written for an empty case, so that file does not exist when it is read.
        if (!c.bytes.isEmpty())
            WriteFileBytes(fileName, c.bytes);
        EXPECT_EQ(ErrorOf([&] { ReadDualSQLFile(fileName); }), c.message.arg(fileName)) << c.name;
    }
}

TEST_F(DualSQLFileTest, AnExistingFileIsReplacedOnlyWhenTheOperatorConfirms)
{
    const QString fileName = Path(QStringLiteral("old.csf"));
    WriteFileBytes(fileName, "old");
    // Answering No keeps the old bytes and makes the save return false. Exactly one confirmation
    // box with Yes and No is shown.
    ui.answer = TMsgDlgBtn::mbNo;
    EXPECT_FALSE(SaveDualSQLFile(ui, fileName, {QStringLiteral("A")}, 0, {}));
    EXPECT_EQ(ReadFileBytes(fileName), QByteArray("old"));
    ASSERT_EQ(ui.boxes.size(), 1);
    EXPECT_EQ(ui.boxes[0].text,
              QStringLiteral("Избраният файл вече съществува!\r\nСигурни ли сте, че желаете да заместите съществуващия?"));
    EXPECT_EQ(ui.boxes[0].type, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(ui.boxes[0].buttons, TMsgDlgBtn::mbYes | TMsgDlgBtn::mbNo);

    ui.answer = TMsgDlgBtn::mbYes;
    // Answering Yes replaces the file and makes the save return true.
    EXPECT_TRUE(SaveDualSQLFile(ui, fileName, {QStringLiteral("A")}, 0, {}));
    EXPECT_TRUE(ReadFileBytes(fileName).startsWith("<mysql_data>\r\nA\r\n"));
}

// Scripts that could not come back as they were are refused before any question, and nothing is written.
TEST_F(DualSQLFileTest, ScriptsThatCannotBeStoredLeaveTheOldFile)
{
    const QString fileName = Path(QStringLiteral("kept.csf"));
    const struct
    {
        QStringList mySQL;
        QStringList firebird;
        QString message; // empty: a code-page error
    } cases[] = {
        {{QStringLiteral("SELECT '</MYSQL_DATA>';")}, {},
         QStringLiteral("Редът \"SELECT '</MYSQL_DATA>';\" съдържа етикета </mysql_data> на файла и скриптовете не могат да бъдат записани!")},
        {{QStringLiteral("-- <fbsql_data x>")}, {},
         QStringLiteral("Редът \"-- <fbsql_data x>\" съдържа етикета <fbsql_data на файла и скриптовете не могат да бъдат записани!")},
        {{}, {QStringLiteral("/* </fbsql_data> */")},
         QStringLiteral("Редът \"/* </fbsql_data> */\" съдържа етикета </fbsql_data> на файла и скриптовете не могат да бъдат записани!")},
        {{}, {QStringLiteral("<mysql_data>")},
         QStringLiteral("Редът \"<mysql_data>\" съдържа етикета <mysql_data> на файла и скриптовете не могат да бъдат записани!")},
        {{QStringLiteral("SELECT '€ ✓';")}, {}, {}},
        // Windows-1251 letters that are the UTF-8 bytes of "Тира": the file would not open again.
        {{QStringLiteral("UPDATE A SET N = 'РўРёСЂР°';")}, {},
         QStringLiteral("Текстът на скриптовете в кодировка Windows-1251 се чете като UTF-8 и файлът не би могъл да "
                        "бъде отворен отново: скриптовете не могат да бъдат записани!")},
    };
    for (const auto &c : cases) {
        WriteFileBytes(fileName, "old");
        ui.boxes.clear();
        ui.answer = TMsgDlgBtn::mbYes;
        try {
            SaveDualSQLFile(ui, fileName, c.mySQL, 0, c.firebird);
            // Reaching this line means the save did not throw, which is itself a failure.
            ADD_FAILURE() << "saved " << c.mySQL.join(QString()).toStdString();
        } catch (const EConvertError &) {
            EXPECT_TRUE(c.message.isEmpty());
        } catch (const EKCentralError &e) {
            EXPECT_EQ(e.message(), c.message);
        }
        // The check comes before any question, so no box is shown and the old bytes stay.
        EXPECT_TRUE(ui.boxes.isEmpty());
        EXPECT_EQ(ReadFileBytes(fileName), QByteArray("old"));
    }
    // No temporary file is left in the folder by a refused save.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.csf")});
}

// A read-only file and a link are replaced only by a whole new file: a write
// that fails keeps them as they were, and the link's target is never touched.
TEST_F(DualSQLFileTest, TheOldFileGoesOnlyWhenTheNewOneIsComplete)
{
    const QString readOnly = Path(QStringLiteral("ro.csf"));
    const QString target = Path(QStringLiteral("target.sql"));
    const QString link = Path(QStringLiteral("link.csf"));
    WriteFileBytes(readOnly, "old");
    // Leaves the owner only read permission, so the old file cannot be written in place.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner));
    WriteFileBytes(target, "target");
    ASSERT_TRUE(QFile::link(target, link));
    ui.answer = TMsgDlgBtn::mbYes;
    {
        // While this limit is in scope, the 4000-character script cannot be written in full, so
        // each save fails partway.
        const FileSizeLimit limit(1024);
        for (const QString &fileName : {readOnly, link})
            EXPECT_THROW(SaveDualSQLFile(ui, fileName, {QString(4000, QLatin1Char('A'))}, 0, {}), EKCentralError)
                << fileName.toStdString();
    }
    EXPECT_EQ(ReadFileBytes(readOnly), QByteArray("old"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadFileBytes(target), QByteArray("target"));
    // Hidden and system entries are listed too, so a leftover temporary file of any kind would
    // show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
              (QStringList{QStringLiteral("link.csf"), QStringLiteral("ro.csf"), QStringLiteral("target.sql")}));

    for (const QString &fileName : {readOnly, link}) {
        // Once the write can finish, a read-only file is still replaced and the save succeeds.
        EXPECT_TRUE(SaveDualSQLFile(ui, fileName, {QStringLiteral("A")}, 0, {}));
        EXPECT_TRUE(ReadFileBytes(fileName).startsWith("<mysql_data>\r\nA\r\n")) << fileName.toStdString();
    }
    // The link is replaced by a regular file of its own, and the file it pointed to keeps its
    // bytes.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadFileBytes(target), QByteArray("target"));
}

// ".csf" is appended unless the name already ends with it, in any case. A name ending in another
// extension, or with ".csf" in its middle, gets a second one.
TEST(DualSQLFileNames, TheExtensionIsAppendedToANameWithoutIt)
{
    const struct
    {
        const char *typed;
        const char *saved;
    } cases[] = {
        {"/tmp/x", "/tmp/x.csf"},
        {"/tmp/x.csf", "/tmp/x.csf"},
        {"/tmp/x.CSF", "/tmp/x.CSF"},
        {"/tmp/x.sql", "/tmp/x.sql.csf"},
        {"/tmp/x.csf.bak", "/tmp/x.csf.bak.csf"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WithDualSQLExtension(QString::fromLatin1(c.typed)), QString::fromLatin1(c.saved)) << c.typed;
}

TEST(RemoveBlankLines, DeletesLinesOfBlanksAndControlCharactersOnly)
{
    // Spaces, a tab and the control character \x01 all count as blank. Lines with text keep their
    // spaces, so " a " stays as it is.
    QStringList lines{QString(), QStringLiteral("  "), QStringLiteral("\t\x01"), QStringLiteral(" a "), QStringLiteral("b"),
                      QString()};
    RemoveBlankLines(lines);
    EXPECT_EQ(lines, (QStringList{QStringLiteral(" a "), QStringLiteral("b")}));
}
