/*
 * Tests the "requests" command against a request chain prepared in a test database. Listing
 * filters by --pending, --since and --pharmacy and prints the requests newest first followed by
 * the pharmacies waiting on them, and "--format json" gives the same selection as a document.
 * "show N" prints a request's Firebird and MySQL scripts read from the scripts folder. Bad options
 * are refused with exit code 64 and a pointer to the command's help. SetUp connects, and
 * PrepareRequestChain fills the rows, writes the INI the console reads and returns the scripts
 * folder.
 */
#include "CliProgram.h"
#include "QtPrinters.h"
#include "RequestChainRows.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "foundation/Cp1251.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CliRequestsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = database.Connect();
        std::unique_ptr<TOptions> options; // only its INI is needed, for the console
        // The returned folder must end with a separator, because the script file names are
        // appended to it directly.
        scripts = PrepareRequestChain(database, *db, options);
        ini = database.AppDir() + QStringLiteral("/kcentral_config.ini");
    }
    CliProgram::Result Requests(const QStringList &args)
    {
        // The subcommand and options follow "requests", and the temporary folder is passed to Run
        // as its folder argument.
        return cli.Run(QStringList{QStringLiteral("--config"), ini, QStringLiteral("requests")} + args, temp.path());
    }

    TestDatabase database;
    CliProgram cli;
    QTemporaryDir temp;
    QString ini;
    QString scripts;
    std::unique_ptr<TDMBase> db;
};

} // namespace

TEST_F(CliRequestsTest, PrintsThePendingRequestsAndThePharmaciesThatWait)
{
    // From 05.03.2011 on, only requests 5 and 3 are left; the header "2 от 2" shows how many are
    // printed out of how many match.
    CliProgram::Result run = Requests({QStringLiteral("--pending"), QStringLiteral("--since"), QStringLiteral("05.03.2011")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("Заявки: 2 от 2 (най-новите първи)\n"
                                      "5  08.03.2011 08:30:00  мерна единица, добавяне  доставена: 3, чака: 0  "
                                      "\"акт. НЗОК - нова мярка\"\n"
                                      "3  05.03.2011 09:00:00  системна операция, промяна  доставена: 1, чака: 2  "
                                      "за аптека 2\n"
                                      "Аптеки:\n"
                                      "1  Аптека Център  чакащи: 1, най-старата: 3 от 05.03.2011 09:00:00\n"
                                      "2  Аптека Изток  чакащи: 1, най-старата: 3 от 05.03.2011 09:00:00\n"
                                      "3  Аптека Запад  чакащи: 0\n"));
    // A pharmacy gone from PHARMACY shows while requests wait for it.
    run = Requests({QStringLiteral("--pharmacy"), QStringLiteral("9"), QStringLiteral("--pending")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Pharmacy 9 is not in PHARMACY but still has request 2 waiting, so it is printed with a note
    // instead of a name.
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("Аптеки:\n9  (няма я в списъка на аптеките)  чакащи: 1, най-старата: 2 от "
                                                "01.03.2011 10:00:01\n")))
        << run.out.toStdString();
}

TEST_F(CliRequestsTest, TheJsonFormIsADocumentOfTheChosenRequests)
{
    const CliProgram::Result run =
        Requests({QStringLiteral("--pharmacy"), QStringLiteral("9"), QStringLiteral("--format"), QStringLiteral("json")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The output is read as JSON; the checks below fail if it does not parse to an object.
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    // Only request 2 waits for pharmacy 9, so the total, the only id and the single pharmacy all
    // come from it.
    EXPECT_EQ(json.value(QStringLiteral("total")).toInt(), 1);
    EXPECT_EQ(json.value(QStringLiteral("requests")).toArray().at(0).toObject().value(QStringLiteral("id")).toInt(), 2);
    EXPECT_EQ(json.value(QStringLiteral("pharmacies")).toArray().size(), 1);
}

TEST_F(CliRequestsTest, ShowPrintsARequestsScripts)
{
    // The scripts are looked up by request id as fb_<id>.sql and my_<id>.sql and stored in CP1251;
    // each file is printed under its own heading.
    WriteFileBytes(scripts + QStringLiteral("fb_2.sql"), Cp1251::encode(QStringLiteral("DELETE FROM DISEASE WHERE ID = 1;")));
    WriteFileBytes(scripts + QStringLiteral("my_2.sql"), Cp1251::encode(QStringLiteral("DELETE FROM DISEASE WHERE ID = 1/*stmt_lim*/")));
    CliProgram::Result run = Requests({QStringLiteral("show"), QStringLiteral("2")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("Заявка 2 от 01.03.2011 10:00:01: системна операция, промяна\n"
                                      "Забележка: акт.НЗОК - сис.операции\n"
                                      "Доставена: 1, чака: 3\n"
                                      "-- Скрипт за аптеките (Firebird):\n"
                                      "DELETE FROM DISEASE WHERE ID = 1;\n"
                                      "-- Скрипт за централната база (MySQL):\n"
                                      "DELETE FROM DISEASE WHERE ID = 1/*stmt_lim*/\n"));
    run = Requests({QStringLiteral("show"), QStringLiteral("3")});
    // Request 3 has no script files, so show fails with exit 1 and names the file it could not
    // read.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("fb_3.sql"))) << run.err.toStdString();
    run = Requests({QStringLiteral("show"), QStringLiteral("77")});
    EXPECT_EQ(run.exitCode, 1);
    // An id with no request fails with exactly this message.
    EXPECT_EQ(run.err, QStringLiteral("Няма заявка с номер 77.\n"));
}

TEST_F(CliRequestsTest, BadOptionsAreRefusedWithTheReason)
{
    // Each row must be refused with 64, with empty standard output and the help pointer on the
    // error stream.
    const struct
    {
        QStringList args;
        // An empty message makes the startsWith check below pass on any text, so those rows check
        // only the exit code, the empty output and the help pointer.
        QString message; // empty: the usage is printed
    } cases[] = {
        {{QStringLiteral("--since"), QStringLiteral("31.02.2011")},
         QStringLiteral("Невалидна дата: 31.02.2011 (очаква се дд.мм.гггг или гггг-мм-дд)\n")},
        {{QStringLiteral("--pharmacy"), QStringLiteral("x")}, QStringLiteral("Невалиден номер на аптека: x\n")},
        {{QStringLiteral("--pharmacy"), QStringLiteral("-1")}, QStringLiteral("Невалиден номер на аптека: -1\n")},
        {{QStringLiteral("--limit"), QStringLiteral("-5")}, QStringLiteral("Невалиден брой: -5\n")},
        {{QStringLiteral("--format"), QStringLiteral("xml")}, QString()},
        {{QStringLiteral("--since")}, QString()},
        {{QStringLiteral("--all")}, QString()},
        {{QStringLiteral("show")}, QString()},
        {{QStringLiteral("show"), QStringLiteral("0")}, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CliProgram::Result run = Requests(c.args);
        EXPECT_EQ(run.exitCode, 64);
        EXPECT_EQ(run.out, QString());
        // A given message must open the error stream, before the help pointer.
        EXPECT_TRUE(run.err.startsWith(c.message)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("kcentral-cli requests --help"))) << run.err.toStdString();
    }
}
