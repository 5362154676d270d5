/*
 * Tests how update files are rated against the last applied dates stored in the database and
 * listed for the user. GetMustApply turns a file's kind, date and zip flag into a one-letter state
 * using dates from TLastUpdateDates. ListUpdateFolder scans the manager's folder into
 * TUpdateFileList rows carrying those letters, unless system requests are pending. The fixture
 * builds a fresh test application and files manager per test over the test database. Further tests
 * cover the fallback scan folder, the catalogue check for applied entries and the stored update
 * server base.
 */
#include "QtPrinters.h"
#include "RecordingOperator.h"
#include "TestDatabase.h"
#include "UpdateTestApp.h"
#include "db/EnvVarNames.h"
#include "foundation/Errors.h"
#include "updates/NZOKFilesManager.h"
#include "updates/NZOKUpdateFile.h"
#include "updates/UpdateFileList.h"
#include "updates/UpdateFileStates.h"
#include "updates/UpdateFolderListing.h"
#include "updates/UpdateServerBase.h"

#include <gtest/gtest.h>

namespace {

QDate D(const char *text)
{
    // An invalid text yields a null QDate rather than failing.
    return QDate::fromString(QLatin1String(text), QStringLiteral("dd.MM.yyyy"));
}

// Stored dates: drugs 10.03, drug-disease 11.03, disease 12.03, prescription 13.03, age 14.03, stickers 15.03.2011.
TLastUpdateDates Stored()
{
    // Brace order fills the fields as drugs, drugDisease, disease, drugPrescription, drugAge,
    // stickers, matching the comment above.
    return {D("10.03.2011"), D("11.03.2011"), D("12.03.2011"), D("13.03.2011"), D("14.03.2011"), D("15.03.2011")};
}

struct StateCase
{
    TNZOKUpdateKind kind;
    const char *date;
    bool fromZip;
    const char *letter;
};

// N means newer than the reference date and O not newer; from a zip these become Z and D.
// ukOldDrugDisease on 12.03 is one day past 11.03 and gives N. ukOldSuppliers and ukUndefined are
// compared with 15.03, the latest of all six dates.
const StateCase kStateCases[] = {
    {ukDrugs, "10.03.2011", false, "O"},          // exactly on the stored date
    {ukDrugs, "11.03.2011", false, "N"},          // one day later
    {ukDrugs, "11.03.2011", true, "Z"},
    {ukOldDrugs, "10.03.2011", true, "D"},
    {ukOldDrugDisease, "12.03.2011", false, "N"},
    {ukDrugDisease, "11.03.2011", false, "O"},
    {ukOldDiseases, "12.03.2011", false, "O"},
    {ukDiseases, "13.03.2011", true, "Z"},
    {ukDrugPrescriptionType, "13.03.2011", false, "O"},
    {ukDrugPrescriptionType, "14.03.2011", false, "N"},
    {ukDrugPatientAge, "15.03.2011", false, "N"},
    {ukSuppliers, "15.03.2011", false, "O"},
    {ukSuppliers, "16.03.2011", false, "N"},
    {ukOldSuppliers, "15.03.2011", false, "O"},   // the latest of all six
    {ukOldSuppliers, "16.03.2011", false, "N"},
    {ukUndefined, "15.03.2011", true, "D"},
    {ukUndefined, "16.03.2011", true, "Z"},
    {ukDivisibleDrugs, "16.03.2011", false, "N"},
    {ukFixPackage, "01.01.2020", false, "O"},     // fix packages are never newer
    {ukFixPackage, "15.03.2011", true, "D"},
    {ukFixPackage, "01.01.2000", false, "O"},
};

} // namespace

TEST(UpdateFileStates, LetterByKindDateAndPackage)
{
    for (const StateCase &c : kStateCases) {
        TNZOKUpdateFile file;
        file.Kind = c.kind;
        file.UpdateDate = D(c.date);
        file.FromZip = c.fromZip;
        EXPECT_EQ(GetMustApply(Stored(), file), QLatin1String(c.letter)) << int(c.kind) << " " << c.date;
    }
}

TEST(UpdateFileStates, ReferenceDatesOfTheCatalogueUseTheFirstThreeForOtherKinds)
{
    const TLastUpdateDates dates = Stored();
    // Without the flag, kinds with no date of their own use the latest of all six, 15.03. With it
    // they use the latest of the first three, 12.03, while ukSuppliers with the flag still gets
    // 15.03.
    for (TNZOKUpdateKind kind : {ukOldSuppliers, ukPractices, ukDivisibleDrugs, ukInsuredRights, ukUndefined}) {
        EXPECT_EQ(dates.ReferenceDate(kind), D("15.03.2011")) << int(kind);
        EXPECT_EQ(dates.ReferenceDate(kind, true), D("12.03.2011")) << int(kind);
    }
    EXPECT_EQ(dates.ReferenceDate(ukSuppliers, true), D("15.03.2011"));
}

class UpdateFileListTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        app = std::make_unique<UpdateTestApp>();
        // Built after app because it is given app's options, and pointed at the scan folder each
        // test fills.
        manager = std::make_unique<TNZOKFilesManager>(*app->options, ui);
        manager->ScanDir = app->ScanDir();
    }
    void TearDown() override
    {
        // The temporary folders are taken from the manager before it is reset, since they cannot
        // be asked for afterwards.
        RemoveFolders(manager->TempDirs());
        manager.reset();
        app.reset();
        DatabaseTest::TearDown();
    }
    void AddPendingRequest()
    {
        // Of these three rows exactly one counts as pending, as the assertion in the test shows,
        // so the filter must leave the other two out.
        db->ExecSQL(QStringLiteral("INSERT INTO ACTION_REQUEST (NOM_ID, ACTION_ID, IS_PROCESSED) VALUES (6, 1, 'F'), "
                                   "(6, 1, 'T'), (1, 1, 'F')"));
    }
    QStringList Letters() const
    {
        // Renders each row as name=letter in list order, so one comparison checks both order and
        // state.
        QStringList letters;
        for (const TUpdateFileRow &row : list.Rows())
            letters << row.FileName + QLatin1Char('=') + row.MustApply;
        return letters;
    }

    RecordingOperator ui;
    std::unique_ptr<UpdateTestApp> app;
    std::unique_ptr<TNZOKFilesManager> manager;
    TUpdateFileList list;
};

// A database without the six variables reads 1 June 2009 and stores it.
TEST_F(UpdateFileListTest, MissingDatesAreStoredWithTheirDefault)
{
    const TLastUpdateDates dates = TLastUpdateDates::Read(*db);
    for (const QDate &date : {dates.drugs, dates.drugDisease, dates.disease, dates.drugPrescription, dates.drugAge,
                              dates.stickers})
        EXPECT_EQ(date, D("01.06.2009"));
    // Exactly six variables for pharmacy 0 must now hold the default, proving Read wrote each
    // missing one.
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM kzq_env_vars WHERE PHARM_ID = 0 AND "
                                          "VAR_NAME LIKE 'NZOKLastUpdate%' AND VAR_VALUE = '01.06.2009'"))
                  .toInt(),
              6);
}

TEST_F(UpdateFileListTest, RowsMirrorTheManagerWithTheirLetters)
{
    // Only the drugs date is set, so the others keep the 2009 default and the zipped MKBPHARM file
    // dated 01.03.2011 is newer, giving Z.
    db->SetEnvVar(EnvVar::NZOKLastUpdateDrugs, QStringLiteral("15.03.2011"));
    app->Put(QStringLiteral("DRUGS-15-03-2011.NDU"));
    app->Put(QStringLiteral("DRUGS-16-03-2011.NDU"));
    app->PutFix(QStringLiteral("UPD.FIX"), QStringLiteral("17.03.2011"), QStringLiteral("1"));
    UpdateTestApp::MakeZip(app->ScanDir() + QStringLiteral("/p.zip"), {{QStringLiteral("MKBPHARM-01-03-2011.NIU"), "m"}});

    ListUpdateFolder(*manager, list, *db, ui, false);
    // The zip entry is listed first and the fix package last; DRUGS on the stored 15.03 gives O,
    // and 16.03 gives N.
    EXPECT_EQ(Letters(), (QStringList{QStringLiteral("MKBPHARM-01-03-2011.NIU=Z"), QStringLiteral("DRUGS-15-03-2011.NDU=O"),
                                      QStringLiteral("DRUGS-16-03-2011.NDU=N"), QStringLiteral("UPD.FIX=O")}));
    EXPECT_EQ(list.Rows()[3].UpdateType, QStringLiteral("поправка")); // a fix package shows its comment
    EXPECT_EQ(list.Rows()[2].UpdateType, QStringLiteral("ном. лекарства"));
    EXPECT_EQ(list.Rows()[2].UpdateDate, D("16.03.2011"));
    EXPECT_TRUE(list.HasFilesToApply());
    // Selection holds the positions of rows to apply, the Z at 0 and the N at 2, while O rows stay
    // unselected.
    EXPECT_EQ(list.SelectedPositions(), (QList<int>{0, 2}));
    EXPECT_TRUE(ui.boxes.isEmpty());
}

TEST_F(UpdateFileListTest, NothingNewToApply)
{
    app->PutFix(QStringLiteral("UPD.FIX"), QStringLiteral("17.03.2011"), QStringLiteral("1"));
    ListUpdateFolder(*manager, list, *db, ui, false);
    // A lone fix package is always O, so the list has a row yet nothing is selected.
    EXPECT_EQ(list.Count(), 1);
    EXPECT_FALSE(list.HasFilesToApply());
    EXPECT_TRUE(list.SelectedPositions().isEmpty());
}

// One pending system-operation request: nothing is scanned, the list and the flag are cleared.
TEST_F(UpdateFileListTest, PendingSystemRequestsKeepTheListEmpty)
{
    app->Put(QStringLiteral("DRUGS-16-03-2011.NDU"));
    ListUpdateFolder(*manager, list, *db, ui, false);
    ASSERT_TRUE(list.HasFilesToApply());
    AddPendingRequest();
    EXPECT_EQ(CountPendingSystemRequests(*db), 1);

    for (bool silent : {true, false}) {
        ListUpdateFolder(*manager, list, *db, ui, silent);
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(manager->Count(), 0);
        EXPECT_FALSE(list.HasFilesToApply());
    }
    // Both calls clear the list and the manager, but together they give a single box, so only one
    // of the two modes shows the warning.
    ASSERT_EQ(ui.boxes.size(), 1);
    EXPECT_EQ(ui.boxes[0].type, TMsgDlgType::mtWarning);
    EXPECT_EQ(ui.boxes[0].text, QStringLiteral("Съществуват 1 неприключени системни заявки.\r\n"
                                               "Моля, изчакайте обработката да приключи!"));
}

// A scan that fails never leaves the rows of the folder listed before.
TEST_F(UpdateFileListTest, AFailedScanLeavesAnEmptyList)
{
    app->Put(QStringLiteral("DRUGS-16-03-2011.NDU"));
    ListUpdateFolder(*manager, list, *db, ui, false);
    ASSERT_EQ(list.Count(), 1);
    // The impossible fix date makes the next scan throw, and the row from the earlier scan must
    // not survive it.
    app->Put(QStringLiteral("BAD.FIX"), "<nzok_update_date>31.02.2011</nzok_update_date>");

    EXPECT_THROW(ListUpdateFolder(*manager, list, *db, ui, false), EKCentralError);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.HasFilesToApply());
}

TEST_F(UpdateFileListTest, AMissingFolderGivesTheProgramFolder)
{
    bool existed = true;
    // A missing folder falls back to the program folder with a trailing slash and clears existed;
    // an existing folder is returned as given and sets it.
    EXPECT_EQ(ResolveScanFolder(app->Root() + QStringLiteral("/none"), app->AppDir(), existed), app->AppDir() + QLatin1Char('/'));
    EXPECT_FALSE(existed);
    EXPECT_EQ(ResolveScanFolder(app->ScanDir(), app->AppDir(), existed), app->ScanDir());
    EXPECT_TRUE(existed);
}

// The catalogue filter: dated kinds by their own date, others by the latest of the first three, fix packages always.
TEST_F(UpdateFileListTest, CatalogueEntriesAlreadyApplied)
{
    db->SetEnvVar(EnvVar::NZOKLastUpdateDrugs, QStringLiteral("10.03.2011"));
    db->SetEnvVar(EnvVar::NZOKLastUpdateStickers, QStringLiteral("20.03.2011"));
    // Drugs are at 10.03 and the first three dates' latest is also 10.03, so an unknown extension
    // dated 15.03 is new and one dated 10.03 is applied. The STICKERS file is checked against
    // 20.03, so 19.03 counts as applied, and .FXC counts as applied for any date.
    const struct
    {
        const char *name;
        const char *date;
        bool applied;
    } cases[] = {
        {"DRUGS-10-03-2011.NDU", "10.03.2011", true},  {"DRUGS-11-03-2011.NDU", "11.03.2011", false},
        {"17032011.XYZ", "15.03.2011", false},          {"17032011.XYZ", "10.03.2011", true},
        {"UPD.FXC", "01.01.2030", true},                {"UPD.FIX", "11.03.2011", false}, // ".FIX" is undefined here
        {"STICKERS-19-03-2011.DDU", "19.03.2011", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsAlreadyApplied(*db, QLatin1String(c.name), 1, D(c.date)), c.applied) << c.name << " " << c.date;
}

TEST_F(UpdateFileListTest, UpdateServerBaseIsStoredWithItsDefault)
{
    // On a fresh database the default is returned and stored, which is why FindEnvVarID then finds
    // the variable; a value set later replaces it.
    EXPECT_EQ(GetUpdateServerBase(*db), QString(EnvVar::DefaultUpdateServerUrl));
    EXPECT_TRUE(GetUpdateServerBase(*db).endsWith(QStringLiteral("/m")));
    EXPECT_NE(db->FindEnvVarID(EnvVar::TarnaHttpMFolderPath), -1);
    db->SetEnvVar(EnvVar::TarnaHttpMFolderPath, QStringLiteral("http://updates.example/m"));
    EXPECT_EQ(GetUpdateServerBase(*db), QStringLiteral("http://updates.example/m"));
}
