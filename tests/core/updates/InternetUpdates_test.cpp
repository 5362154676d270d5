/*
 * Drives TInternetUpdates::Execute against an UpdateServerSite, with a recording operator for
 * boxes and status text and a RecordingWindow standing for the download window. SetUp points the
 * TarnaHttpMFolderPath variable at the site, and each Fetch builds a fresh flow, runs it and keeps
 * the listed folders, the last download error and the nothing-new flag. The cases cover a full
 * download into a new folder, entries the database already has, nothing new, urls differing in
 * case, a catalogue cut short, container entries beside the catalogue, and a set of failures that
 * must show one error box after the window hides and leave no whole file.
 */
#include "updates/InternetUpdates.h"
#include "foundation/ContainerWriter.h"
#include "updates/NZOKFilesManager.h"
#include "db/EnvVarNames.h"
#include "OptionsDatabaseTest.h"
#include "RecordingOperator.h"
#include "ScopedTempDir.h"
#include "TestFiles.h"
#include "UpdateServerSite.h"

#include <QDir>
#include <QFileInfo>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Entry = UpdateServerSite::Entry;

// The download window as a list of what the flow did with it.
struct RecordingWindow : IDownloadWindow
{
    void ShowWindow() override { events << QStringLiteral("show"); visible = true; }
    void HideWindow() override
    {
        events << QStringLiteral("hide");
        visible = false;
        // Counted only when a test sets boxesSoFar; the failure cases use it to see how many boxes
        // had shown when the window went away.
        if (boxesSoFar)
            boxesAtHide << boxesSoFar();
    }
    void ShowFileName(const QString &text) override { events << QStringLiteral("name:") + text; }
    void SetAllowClose(bool allow) override { allowClose = allow; }
    void SetTransferred(qint64 received, qint64 total) override { lastProgress = {received, total}; }

    QStringList Names() const { return events.filter(QStringLiteral("name:")); }

    QStringList events;
    // How many boxes had shown at each hide (when the test counts them).
    std::function<int()> boxesSoFar;
    QList<int> boxesAtHide;
    bool visible = false;
    bool allowClose = true;
    // Starts at (-2, -2) so the value left after a run comes from SetTransferred; the success case
    // expects 37 of 37.
    QPair<qint64, qint64> lastProgress{-2, -2};
};

class InternetUpdatesTest : public OptionsDatabaseTest
{
protected:
    void SetUp() override
    {
        // The base SetUp comes first: it supplies db and options, which the manager and the
        // variable below need.
        OptionsDatabaseTest::SetUp();
        ASSERT_TRUE(temp.IsValid());
        UseOptions();
        manager = std::make_unique<TNZOKFilesManager>(*options, ui);
        // Points the flow at this test's site, so the requests checked later all arrive there.
        db->SetEnvVar(EnvVar::TarnaHttpMFolderPath, site.Base());
    }
    void TearDown() override
    {
        // The manager goes before the base tear-down, while the options it was built on still
        // exist.
        manager.reset();
        OptionsDatabaseTest::TearDown();
    }

    // Runs the flow; answers the download folder, empty when it stopped.
    QString Fetch()
    {
        // A new flow per call, so nothing carries over between two Fetch calls in one test.
        TInternetUpdates updates(*db, *manager, options->AppDir, ui, window);
        updates.Downloader().SetTimeout(5000);
        // The callback collects each folder the flow hands on for listing: one on success, none on
        // failure.
        const QString folder = updates.Execute([this](const QString &f) { listed << f; });
        lastError = updates.LastDownloadError();
        nothingNew = updates.FoundNothingNew();
        return folder;
    }
    QStringList Boxes() const { return ui.BoxTexts(); }
    static QStringList Files(const QString &folder)
    {
        // Hidden files count too, so a hidden partial download would show; sorted by name for
        // comparison.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Publishes `entries` and a file for each url.
    void Publish(const QList<Entry> &entries)
    {
        site.PublishCatalogue(entries);
        // Each file is named by the url's part after the last "/" and holds "content of " plus the
        // whole url, so a test can tell which url a body came from.
        for (const Entry &e : entries)
            site.PutFile(e.url.mid(e.url.lastIndexOf(QLatin1Char('/')) + 1), "content of " + e.url.toUtf8());
    }
    // The first request is the catalogue, so mid(1) leaves the file downloads in order.
    QStringList FileRequests() const { return site.server.Requests().mid(1); } // after the catalogue

    ScopedTempDir temp;
    UpdateServerSite site;
    RecordingOperator ui;
    RecordingWindow window;
    std::unique_ptr<TNZOKFilesManager> manager;
    QStringList listed;
    QString lastError;
    bool nothingNew = false;
};

TEST_F(InternetUpdatesTest, DownloadsTheNewFilesNumberedAndListsTheirFolder)
{
    // Entries give file name, url, date and optionally fix index and comment; the three urls name
    // another server, a bare file and an absolute path.
    Publish({{QStringLiteral("DRUG-MKB-15-02-2011.IDL"), QStringLiteral("http://elsewhere/x/DRUG-MKB-15-02-2011.IDL"), QStringLiteral("15.02.2011")},
             {QStringLiteral("DRUG-PRESC-01-03-2011.DPU"), QStringLiteral("DRUG-PRESC-01-03-2011.DPU"), QStringLiteral("01.03.2011")},
             {QStringLiteral("STICKERS-01-03-2011.DDU"), QStringLiteral("/m/STICKERS-01-03-2011.DDU"), QStringLiteral("01.03.2011"), QStringLiteral("0"), QStringLiteral("доставчици")}});

    const QString folder = Fetch();
    ASSERT_FALSE(folder.isEmpty()) << Boxes().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_EQ(listed, QStringList{folder});
    // The folder ends in "/", its last component starts with nufd_, and it lies under the
    // temporary folder the test owns.
    EXPECT_TRUE(QFileInfo(folder).fileName().isEmpty() && QFileInfo(folder.chopped(1)).fileName().startsWith(
                                                                QStringLiteral("nufd_")));
    EXPECT_TRUE(folder.startsWith(temp.Path()));
    // The manager keeps the folder among its TempDirs.
    EXPECT_TRUE(manager->TempDirs().contains(folder));
    EXPECT_EQ(Files(folder), (QStringList{QStringLiteral("DRUG-MKB-15-02-2011.IDL"), QStringLiteral("DRUG-PRESC-01-03-2011.DPU"),
                                          QStringLiteral("STICKERS-01-03-2011.DDU")}));
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("STICKERS-01-03-2011.DDU")),
              QByteArray("content of /m/STICKERS-01-03-2011.DDU"));
    // Every file comes from the base's own folder, whatever server its url names.
    EXPECT_EQ(FileRequests(), (QStringList{site.Path(QStringLiteral("DRUG-MKB-15-02-2011.IDL")),
                                           site.Path(QStringLiteral("DRUG-PRESC-01-03-2011.DPU")),
                                           site.Path(QStringLiteral("STICKERS-01-03-2011.DDU"))}));
    // The catalogue name shows first, then each file with its place and the count of files.
    EXPECT_EQ(window.Names(), (QStringList{QStringLiteral("name:ANZOKUPDATES.ZIP"),
                                           QStringLiteral("name:DRUG-MKB-15-02-2011.IDL (1 от 3)"),
                                           QStringLiteral("name:DRUG-PRESC-01-03-2011.DPU (2 от 3)"),
                                           QStringLiteral("name:STICKERS-01-03-2011.DDU (3 от 3)")}));
    // The last transfer is the third file: 11 bytes of "content of " plus its 26-character url
    // make 37 of 37.
    EXPECT_EQ(window.lastProgress, (QPair<qint64, qint64>(37, 37)));
    EXPECT_FALSE(window.visible);
    EXPECT_TRUE(window.allowClose);
    // Each step sets a status, and the run ends by clearing it to an empty one.
    EXPECT_EQ(ui.progress.filter(QStringLiteral("status:")),
              (QStringList{QStringLiteral("status:Сваляне на списък..."), QStringLiteral("status:Разархивиране..."),
                           QStringLiteral("status:Проверка..."), QStringLiteral("status:Сваляне на файлове..."),
                           QStringLiteral("status:")}));
    // The catalogue came into the program folder.
    EXPECT_TRUE(QFile::exists(options->AppDir + QStringLiteral("/ANZOKUPDATES.ZIP")));
    EXPECT_TRUE(QFile::exists(options->AppDir + QStringLiteral("/ANZOKUPDATES.XML")));
}

TEST_F(InternetUpdatesTest, EntriesTheDatabaseHasAreDropped)
{
    // The drug list dated as the stored value is dropped, the later one is fetched, and the fix
    // entry is dropped too.
    db->SetEnvVar(QStringLiteral("NZOKLastUpdateDrugs"), QStringLiteral("10.02.2011"));
    db->SetEnvVar(QStringLiteral("NZOKLastUpdateDrugDisease"), QStringLiteral("10.02.2011"));
    db->SetEnvVar(QStringLiteral("NZOKLastUpdateDisease"), QStringLiteral("10.02.2011"));
    Publish({{QStringLiteral("DRUGS-10-02-2011.NDU"), QStringLiteral("DRUGS-10-02-2011.NDU"), QStringLiteral("10.02.2011")},
             {QStringLiteral("FIX_002.FXC"), QStringLiteral("FIX_002.FIX"), QStringLiteral("01.03.2011"), QStringLiteral("2")},
             {QStringLiteral("DRUGS-11-02-2011.NDU"), QStringLiteral("DRUGS-11-02-2011.NDU"), QStringLiteral("11.02.2011")}});
    const QString folder = Fetch();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(Files(folder), QStringList{QStringLiteral("DRUGS-11-02-2011.NDU")});
    EXPECT_EQ(FileRequests(), QStringList{site.Path(QStringLiteral("DRUGS-11-02-2011.NDU"))});
}

TEST_F(InternetUpdatesTest, NothingNewEndsWithTheWarningBeforeAnyFolderIsMade)
{
    db->SetEnvVar(QStringLiteral("NZOKLastUpdateDrugs"), QStringLiteral("10.02.2011"));
    // The fix entry is dropped though dated later than anything stored, so its date does not
    // decide it; with nothing left the flow ends with a warning before any temp folder is made.
    Publish({{QStringLiteral("FIX_002.FXC"), QStringLiteral("FIX_002.FIX"), QStringLiteral("01.03.2030"), QStringLiteral("2")},
             {QStringLiteral("DRUGS-10-02-2011.NDU"), QStringLiteral("DRUGS-10-02-2011.NDU"), QStringLiteral("10.02.2011")}});
    EXPECT_TRUE(Fetch().isEmpty());
    EXPECT_TRUE(nothingNew);
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Няма неприложени актуализационни файлове!")});
    EXPECT_EQ(ui.boxes.first().type, TMsgDlgType::mtWarning);
    EXPECT_TRUE(manager->TempDirs().isEmpty());
    EXPECT_TRUE(listed.isEmpty());
    EXPECT_EQ(ui.progress.last(), QStringLiteral("status:"));
}

TEST_F(InternetUpdatesTest, UrlsDifferingInLetterCaseAreDownloadedOnce)
{
    // Two urls equal but for letter case: one request, with the first spelling, and the window
    // counts one file.
    site.PublishCatalogue({{QStringLiteral("DRUGS-11-02-2011.NDU"), QStringLiteral("drugs.ndu"), QStringLiteral("11.02.2011")},
                           {QStringLiteral("DRUGS-12-02-2011.NDU"), QStringLiteral("DRUGS.NDU"), QStringLiteral("12.02.2011")}});
    site.PutFile(QStringLiteral("drugs.ndu"), "d");
    const QString folder = Fetch();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(FileRequests(), QStringList{site.Path(QStringLiteral("drugs.ndu"))});
    EXPECT_EQ(window.Names().last(), QStringLiteral("name:drugs.ndu (1 от 1)"));
}

TEST_F(InternetUpdatesTest, AnEntryWithoutFixIndexEndsTheCatalogueAndTheEarlierOnesAreUsed)
{
    // An empty fix index ends the catalogue at the second entry, so the third, though whole, is
    // never downloaded.
    Publish({{QStringLiteral("DRUG-PRESC-01-03-2011.DPU"), QStringLiteral("DRUG-PRESC-01-03-2011.DPU"), QStringLiteral("01.03.2011")},
             {QStringLiteral("STICKERS-01-03-2011.DDU"), QStringLiteral("STICKERS-01-03-2011.DDU"), QStringLiteral("01.03.2011"), QString()},
             {QStringLiteral("DRUG-MKB-15-02-2011.IDL"), QStringLiteral("DRUG-MKB-15-02-2011.IDL"), QStringLiteral("15.02.2011")}});
    const QString folder = Fetch();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(Files(folder), QStringList{QStringLiteral("DRUG-PRESC-01-03-2011.DPU")});
}

TEST_F(InternetUpdatesTest, CatalogueEntriesBesideItNeverReachTheProgramFolder)
{
    // Read before the run to show its bytes stay the same.
    const QByteArray config = ReadFileBytes(options->AppDir + QStringLiteral("/kcentral_config.ini"));
    {
        // A container with the catalogue and an entry named like the configuration.
        TContainerWriter writer;
        // An entry named like the program's configuration with other content, beside a catalogue
        // whose name is in lower case.
        writer.Add(QStringLiteral("kcentral_config.ini"), "[Main]\r\nServerName=evil\r\n");
        writer.Add(QStringLiteral("anzokupdates.xml"), UpdateServerSite::CatalogueText(
            {{QStringLiteral("DRUG-PRESC-01-03-2011.DPU"), QStringLiteral("DRUG-PRESC-01-03-2011.DPU"), QStringLiteral("01.03.2011")}}));
        writer.Save(site.FilesFolder() + QStringLiteral("ANZOKUPDATES.ZIP"));
    }
    site.PutFile(QStringLiteral("DRUG-PRESC-01-03-2011.DPU"), "p");
    // The run succeeds, so the lower-case catalogue name is found, yet the configuration keeps its
    // bytes.
    ASSERT_FALSE(Fetch().isEmpty());
    EXPECT_EQ(ReadFileBytes(options->AppDir + QStringLiteral("/kcentral_config.ini")), config);
}

// Every failure: its box, shown once the download window is hidden (nothing
// stands in front of it), the window closable, no listing, and no downloaded
// file that looks whole.
struct FailureCase
{
    // name becomes the test-name suffix, arrange prepares the site and database, and box is the
    // only box text expected.
    const char *name;
    std::function<void(UpdateServerSite &site, TDMBase &db)> arrange;
    const char *box;
};

class InternetUpdatesFailureTest : public InternetUpdatesTest, public ::testing::WithParamInterface<FailureCase>
{
};


// The first file is served and the second's url varies, so on failure the folder may hold the
// first file but never the second.
void PublishTwo(UpdateServerSite &site, const QString &secondUrl)
{
    site.PublishCatalogue({{QStringLiteral("DRUG-PRESC-01-03-2011.DPU"), QStringLiteral("DRUG-PRESC-01-03-2011.DPU"), QStringLiteral("01.03.2011")},
                           {QStringLiteral("STICKERS-01-03-2011.DDU"), secondUrl, QStringLiteral("01.03.2011")}});
    site.PutFile(QStringLiteral("DRUG-PRESC-01-03-2011.DPU"), "p");
}

TEST_P(InternetUpdatesFailureTest, ShowsItsBoxAndLeavesNoWholeFile)
{
    GetParam().arrange(site, *db);
    // Counts the boxes shown at each hide of the window, so the order of hiding and the error box
    // can be checked.
    window.boxesSoFar = [this] { return int(ui.boxes.size()); };
    EXPECT_TRUE(Fetch().isEmpty());
    ASSERT_FALSE(window.boxesAtHide.isEmpty());
    EXPECT_EQ(window.boxesAtHide.last(), 0); // hidden before its box showed
    EXPECT_FALSE(nothingNew);
    EXPECT_EQ(Boxes(), QStringList{QString::fromUtf8(GetParam().box)});
    EXPECT_EQ(ui.boxes.first().type, TMsgDlgType::mtError);
    // Every case but the corrupt container must also leave a reason in LastDownloadError.
    if (!Boxes().isEmpty() && Boxes().first() != QStringLiteral("Грешка при декомпресиране на файл ANZOKUPDATES.ZIP!")) {
        EXPECT_FALSE(lastError.isEmpty()); // the reason for the daily log
    }
    // A url naming the parent folder never reaches the server as a request.
    for (const QString &request : site.server.Requests())
        EXPECT_FALSE(request.contains(QStringLiteral(".."))) << request.toStdString();
    EXPECT_TRUE(listed.isEmpty());
    EXPECT_FALSE(window.visible);
    EXPECT_TRUE(window.allowClose);
    EXPECT_EQ(ui.progress.last(), QStringLiteral("status:"));
    // Each temp folder holds nothing or only the first file, and nothing was written beside it as
    // ../x.
    for (const QString &folder : manager->TempDirs()) {
        const QStringList files = Files(folder);
        EXPECT_TRUE(files.isEmpty() || files == QStringList{QStringLiteral("DRUG-PRESC-01-03-2011.DPU")})
            << files.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("../x")));
    }
}

// Nothing published, an unused port, a catalogue container of junk bytes, a missing or cut-short
// second file, and urls pointing at or through the parent folder or ending in "/"; each maps to
// one error box.
INSTANTIATE_TEST_SUITE_P(
    Cases, InternetUpdatesFailureTest,
    ::testing::Values(
        FailureCase{"CatalogueNotFound", [](UpdateServerSite &, TDMBase &) {},
                    "Грешка при сваляне на списъка с актуализационни файлове!"},
        FailureCase{"ConnectionRefused",
                    [](UpdateServerSite &, TDMBase &db) {
                        // A port from UnusedPort, so the connection for the catalogue is refused.
                        db.SetEnvVar(EnvVar::TarnaHttpMFolderPath,
                                     QStringLiteral("http://127.0.0.1:%1/m").arg(LoopbackHttpServer::UnusedPort()));
                    },
                    "Грешка при сваляне на списъка с актуализационни файлове!"},
        FailureCase{"CorruptCatalogue",
                    [](UpdateServerSite &site, TDMBase &) { site.PutFile(QStringLiteral("ANZOKUPDATES.ZIP"), "\x02\0\0\0junk"); },
                    "Грешка при декомпресиране на файл ANZOKUPDATES.ZIP!"},
        FailureCase{"FileNotFound",
                    [](UpdateServerSite &site, TDMBase &) { PublishTwo(site, QStringLiteral("STICKERS-01-03-2011.DDU")); },
                    "Грешка при сваляне на актуализационните файлове!"},
        FailureCase{"FileCutShort",
                    [](UpdateServerSite &site, TDMBase &) {
                        PublishTwo(site, QStringLiteral("STICKERS-01-03-2011.DDU"));
                        // Served with status 200 and 3000 bytes, with 9000 passed beside them, as
                        // a transfer cut short.
                        site.server.Set(site.Path(QStringLiteral("STICKERS-01-03-2011.DDU")),
                                        {200, QByteArray(3000, 's'), 9000});
                    },
                    "Грешка при сваляне на актуализационните файлове!"},
        FailureCase{"UrlNamingAFileOfTheParentFolder",
                    [](UpdateServerSite &site, TDMBase &) { PublishTwo(site, QStringLiteral("../x")); },
                    "Грешка при сваляне на актуализационните файлове!"},
        FailureCase{"UrlNamingTheParentFolder",
                    [](UpdateServerSite &site, TDMBase &) { PublishTwo(site, QStringLiteral("http://server/m/nzok_updates/..")); },
                    "Грешка при сваляне на актуализационните файлове!"},
        FailureCase{"UrlEndingInSlash",
                    [](UpdateServerSite &site, TDMBase &) { PublishTwo(site, QStringLiteral("../x/")); },
                    "Грешка при сваляне на актуализационните файлове!"}),
    [](const ::testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

} // namespace
