/*
 * Tests the "fetch" and "env" commands against a test database and a local update server site.
 * SetUp connects, writes the INI with an updates folder inside the temporary folder, and stores
 * the site's base address in the TarnaHttpMFolderPath environment variable. Fetch runs the console
 * with that INI and the temporary folder. PublishDivisibleDrugs puts one catalogue entry and its
 * file on the site. Runs end with 0 when done, 1 on a failure, 3 when nothing is new and 64 on
 * misused options, and CliEnvTest reuses the same fixture for the "get" and "set" subcommands.
 */
#include "CliProgram.h"
#include "QtPrinters.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "UpdateServerSite.h"
#include "UpdateTestApp.h"
#include "db/EnvVarNames.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CliFetchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = database.Connect(); // writes an INI of its own: the test's INI comes after it
        // The updates folder sits inside the temporary folder, so downloaded files go there; the
        // test reads the path from the output and expects it there.
        database.MakeOptions(QStringLiteral("NZOKUpdatesDir=%1/updates/\r\n").arg(m_dir.path())).reset();
        ini = database.AppDir() + QStringLiteral("/kcentral_config.ini");
        // The site's base address is where fetch looks for the catalogue, so it must be stored
        // before any run.
        db->SetEnvVar(EnvVar::TarnaHttpMFolderPath, site.Base());
    }
    CliProgram::Result Fetch(const QStringList &extra = {})
    {
        // The command's extra options follow "fetch", and the temporary folder is passed to Run as
        // its only folder argument.
        return cli.Run(QStringList{QStringLiteral("--config"), ini, QStringLiteral("fetch")} + extra, m_dir.path());
    }
    // An old-format divisible drug list: applying it shows its notice and succeeds.
    void PublishDivisibleDrugs()
    {
        site.PublishCatalogue({{QStringLiteral("10022011.DLU"), QStringLiteral("http://x/m/nzok_updates/10022011.DLU"),
                                QStringLiteral("10.02.2011")}});
        // Writes the tab-separated line in the old encoded format straight into the site's file
        // folder under the name the catalogue lists.
        UpdateTestApp::EncodeOldFormat("AF101\t1\r\n", site.FilesFolder() + QStringLiteral("10022011.DLU"));
    }

    UpdateServerSite site;
    TestDatabase database;
    CliProgram cli;
    std::unique_ptr<TDMBase> db;
    QString ini;
    QTemporaryDir m_dir;
};

TEST_F(CliFetchTest, PrintsTheFilesAndTheirFolder)
{
    PublishDivisibleDrugs();
    const CliProgram::Result run = Fetch();
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    // Whole lines are compared, so a message must stand alone on its line and not merely occur as
    // a substring.
    const QStringList lines = run.out.split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Сваляне на списък..."))) << run.out.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Сваляне на файл 10022011.DLU (1 от 1)")));
    const QStringList folderLine = lines.filter(QStringLiteral("Файловете са свалени в "));
    ASSERT_EQ(folderLine.size(), 1);
    // The folder printed must end with a separator, because the file name is appended to it
    // directly on the next check.
    const QString folder = folderLine.first().mid(QStringLiteral("Файловете са свалени в ").size());
    EXPECT_TRUE(folder.startsWith(m_dir.path()));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("10022011.DLU")));
    EXPECT_TRUE(lines.contains(QStringLiteral("N\t10022011.DLU")));
}

TEST_F(CliFetchTest, ApplyRunsTheApplyRunOnTheNewFiles)
{
    PublishDivisibleDrugs();
    const CliProgram::Result run = Fetch({QStringLiteral("--apply")});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Прилагане на файл: 10022011.DLU")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("Актуализационният процес приключи успешно!")));
}

// One fixture goes through three states in order: no catalogue, a catalogue with a file that
// cannot be fetched, then an empty catalogue.
TEST_F(CliFetchTest, FailuresEndWithExitCodeOneAndNothingNewWithThree)
{
    // No catalogue on the server: the box and the reason go to the error stream.
    CliProgram::Result run = Fetch();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Грешка при сваляне на списъка с актуализационни файлове!")));
    // Along with the notice, the HTTP status from the server must be reported.
    EXPECT_TRUE(run.err.contains(QStringLiteral("404"))) << run.err.toStdString();
    // A file that cannot be downloaded.
    site.PublishCatalogue({{QStringLiteral("10022011.DLU"), QStringLiteral("10022011.DLU"), QStringLiteral("10.02.2011")}});
    // The catalogue entry now gives a bare file name instead of a full address, so the download
    // fails and the apply run must never start.
    run = Fetch({QStringLiteral("--apply")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Грешка при сваляне на актуализационните файлове!")));
    EXPECT_FALSE(run.out.contains(QStringLiteral("Начало на процеса")));
    // Nothing new is no failure: nothing to do.
    site.PublishCatalogue({});
    // An empty catalogue is not an error: exit code 3, with the notice on the error stream.
    run = Fetch({QStringLiteral("--apply")});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Няма неприложени актуализационни файлове!")));
    // An unknown option is refused as wrong usage even though a valid catalogue is in place.
    EXPECT_EQ(Fetch({QStringLiteral("--later")}).exitCode, 64);
}

// The nightly check's command: the summary is the whole standard output, the
// rest goes to the error stream, and nothing is kept.
TEST_F(CliFetchTest, DryRunInJsonPrintsOnlyTheSummaryAndKeepsNothing)
{
    PublishDivisibleDrugs();
    const CliProgram::Result run = Fetch({QStringLiteral("--dry-run"), QStringLiteral("--format"), QStringLiteral("json")});
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    QJsonParseError error;
    // The whole of standard output must parse as one JSON document, so any progress line printed
    // there would make this fail.
    const QJsonObject summary = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    EXPECT_TRUE(summary.value(QStringLiteral("dry_run")).toBool());
    const QJsonArray files = summary.value(QStringLiteral("files")).toArray();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.at(0).toObject().value(QStringLiteral("file")).toString(), QStringLiteral("10022011.DLU"));
    EXPECT_TRUE(run.err.contains(QStringLiteral("Сваляне на файл 10022011.DLU (1 от 1)")));
    EXPECT_TRUE(run.err.contains(QStringLiteral("N\t10022011.DLU")));
    // A dry run must add no rows to ACTION_REQUEST.
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST")).toInt(), 0);

    // Nothing new on the server: still a document, with no files.
    site.PublishCatalogue({});
    // The site now has an empty catalogue: nothing new.
    const CliProgram::Result none = Fetch({QStringLiteral("--dry-run"), QStringLiteral("--format"), QStringLiteral("json")});
    // Exit code 3 also holds for a dry run, and standard output is still a JSON document with an
    // empty file list.
    EXPECT_EQ(none.exitCode, 3) << none.err.toStdString(); // nothing to do
    const QJsonObject empty = QJsonDocument::fromJson(none.out.toUtf8()).object();
    EXPECT_TRUE(empty.value(QStringLiteral("dry_run")).toBool()) << none.out.toStdString();
    EXPECT_TRUE(empty.value(QStringLiteral("files")).toArray().isEmpty());
}

TEST_F(CliFetchTest, RefusesOptionsThatDoNotGoTogether)
{
    // Each argument list must fail with 64: apply together with a dry run, a format without a dry
    // run, an unknown or missing format value, and a stray positional argument.
    const QList<QStringList> wrong = {
        {QStringLiteral("--apply"), QStringLiteral("--dry-run")},
        {QStringLiteral("--format"), QStringLiteral("json")}, // a summary of no run
        {QStringLiteral("--dry-run"), QStringLiteral("--format"), QStringLiteral("xml")},
        {QStringLiteral("--dry-run"), QStringLiteral("--format")},
        {QStringLiteral("--dry-run"), QStringLiteral("later")},
    };
    for (const QStringList &args : wrong) {
        const CliProgram::Result run = Fetch(args);
        EXPECT_EQ(run.exitCode, 64) << args.join(QLatin1Char(' ')).toStdString();
        // Every refusal points the user at the command's own help.
        EXPECT_TRUE(run.err.contains(QStringLiteral("kcentral-cli fetch --help"))) << run.err.toStdString();
    }
}

using CliEnvTest = CliFetchTest;

TEST_F(CliEnvTest, GetAndSet)
{
    const QStringList config = {QStringLiteral("--config"), ini, QStringLiteral("env")};
    CliProgram::Result run = cli.Run(config + QStringList{QStringLiteral("get"), QStringLiteral("KcTestVar")});
    // With no default given, a missing variable is an error, and the check below shows the lookup
    // does not create it.
    EXPECT_EQ(run.exitCode, 1); // missing, and not created without a default
    EXPECT_EQ(db->FindEnvVarID(QStringLiteral("KcTestVar")), -1);
    // The third argument is the default: it is printed, with a newline, and written to the
    // database.
    run = cli.Run(config + QStringList{QStringLiteral("get"), QStringLiteral("KcTestVar"), QStringLiteral("по подразбиране")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, QStringLiteral("по подразбиране\n"));
    EXPECT_EQ(db->GetEnvVar(QStringLiteral("KcTestVar"), QString()), QStringLiteral("по подразбиране"));
    run = cli.Run(config + QStringList{QStringLiteral("set"), QStringLiteral("KcTestVar"), QStringLiteral("нова")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    run = cli.Run(config + QStringList{QStringLiteral("get"), QStringLiteral("KcTestVar")});
    EXPECT_EQ(run.out, QStringLiteral("нова\n"));
    // A value with Japanese characters is refused with exit code 1, and the stored value stays
    // "нова".
    run = cli.Run(config + QStringList{QStringLiteral("set"), QStringLiteral("KcTestVar"), QStringLiteral("日本")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(db->GetEnvVar(QStringLiteral("KcTestVar"), QString()), QStringLiteral("нова"));
    // "put" is not a subcommand of "env", so it is wrong usage.
    EXPECT_EQ(cli.Run(config + QStringList{QStringLiteral("put"), QStringLiteral("X")}).exitCode, 64);
}

} // namespace
