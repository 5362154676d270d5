/*
 * These tests drive TNHIFHistManagerForm through its actions, grids and progress window against a
 * test database. The fixture connects the database and runs PrepareHistoryChain on it, then builds
 * the form with lambdas in place of its folder dialog and its Ctrl check. Those lambdas return the
 * fixture's `chosen` and `ctrl`, so a test sets them first and then triggers acFromHDD, acUpdate
 * or acFromInternet. Put writes data containers into `files`. Names, Column and Applied read back
 * the form's row list, a grid's model and the progress log. A ModalBoxWatcher made before a step
 * answers the message boxes that step raises and keeps what they showed.
 */
#include "HistoryServerSite.h"
#include "HistoryTestData.h"
#include "MainForm.h"
#include "ModalBoxWatcher.h"
#include "NHIFHistManagerForm.h"
#include "ScopedTempDir.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "db/DMBase.h"
#include "foundation/AppOptions.h"
#include "history/HistoryPeriods.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

namespace {


// Each test gets its own TestDatabase and app folder. Nothing written by one test is seen by the
// next.
class NHIFHistManagerFormTest : public ::testing::Test
{
protected:
    // The order matters: the form takes the raw `db` pointer and the options, so both must exist
    // before it is built.
    void SetUp() override
    {
        db = database.Connect();
        PrepareHistoryChain(*db);
        options = database.MakeOptions(QStringLiteral("SQLCmdFilesFolder=%1/scripts\r\n").arg(database.AppDir()));
        form = std::make_unique<TNHIFHistManagerForm>(db.get(), *options);
        // The argument (the start folder) is ignored. Whatever `chosen` holds when acFromHDD runs
        // is the folder that gets listed, and no dialog opens.
        form->ChooseFolder = [this](const QString &) { return chosen; };
        // The form asks this lambda whether Ctrl is held. Test 201 flips `ctrl` to let rows
        // already marked applied be applied again.
        form->CtrlDown = [this] { return ctrl; };
        files = database.AppDir() + QStringLiteral("/files");
        QDir().mkpath(files);
    }
    // Destroys the form while the database, the options and the temporary folders it uses are
    // still alive. The lambdas above capture `this`, so the form must not outlive the fixture.
    void TearDown() override { form.reset(); }

    // The file name and the dates are independent. Test 236 uses plain names such as a.nhfz.zip
    // with dates that don't match them.
    void Put(const QString &name, const QDate &start, const QDate &end)
    {
        WriteFileBytes(files + QLatin1Char('/') + name, HistoryDiseaseContainer(start, end));
    }
    // `chosen` is set before the trigger because acFromHDD reads the folder through ChooseFolder
    // while it runs.
    void ListFolder(const QString &folder)
    {
        chosen = folder;
        form->findChild<QAction *>(QStringLiteral("acFromHDD"))->trigger();
    }
    QAction *Update() { return form->findChild<QAction *>(QStringLiteral("acUpdate")); }
    // Reads each row's display text from the grid's model, found by object name. The result
    // follows the model's current sort, not the order the data was written in.
    QStringList Column(const char *grid, int column)
    {
        const QAbstractItemModel *model = form->findChild<QTableView *>(QLatin1String(grid))->model();
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, column).data().toString();
        return texts;
    }
    // Each entry is the row's MustApply mark, a space and the file name, for example "N
    // 16012009_31012009.nhfz.zip".
    QStringList Names()
    {
        QStringList names;
        for (const THistoryFileRow &row : form->DataFileRows())
            names << row.MustApply + QLatin1Char(' ') + row.FileName;
        return names;
    }
    // The files whose apply started, in order, from the progress window's log.
    QStringList Applied()
    {
        QStringList applied;
        for (const QString &line : form->ProgressInfo()->Lines()) {
            // Only log lines holding this prefix count. 18 is the prefix's length, so `mid` starts
            // at the file name, and `chopped(3)` then drops the line's last three characters.
            const qsizetype at = line.indexOf(QStringLiteral("Прилагане на файл "));
            if (at >= 0)
                applied << line.mid(at + 18).chopped(3);
        }
        return applied;
    }

    // Test 253 expects downloaded files to land under this temporary folder rather than beside the
    // application.
    ScopedTempDir ownTemp;
    TestDatabase database;
    std::unique_ptr<TDMBase> db;
    std::unique_ptr<TOptions> options;
    std::unique_ptr<TNHIFHistManagerForm> form;
    QString files;
    QString chosen;
    bool ctrl = false;
};

// Three back-to-back periods, 1–15 Jan, 16–31 Jan and 1–15 Feb 2009, reused by every test.
const QDate kJan1(2009, 1, 1), kJan15(2009, 1, 15), kJan16(2009, 1, 16), kJan31(2009, 1, 31), kFeb1(2009, 2, 1),
    kFeb15(2009, 2, 15);

} // namespace

TEST_F(NHIFHistManagerFormTest, PeriodsAreListedByStartDateWithTheirCount)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("История на НЗОК актуализации"));
    form->show();
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("lblPeriodsFooter0"))->text(), QStringLiteral("Брой периоди: 0"));
    // With no data files listed there is nothing to apply, so Update starts disabled.
    EXPECT_FALSE(Update()->isEnabled());
    const QAbstractItemModel *dataFiles = form->findChild<QTableView *>(QStringLiteral("dgrdNZOKDataFiles"))->model();
    QStringList titles;
    for (int column = 0; column < 4; ++column)
        titles << dataFiles->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Прилагане"), QStringLiteral("Име на файл"),
                                   QStringLiteral("Начална дата"), QStringLiteral("Крайна дата")}));

    // The periods are recorded out of date order: February first, then the two January halves.
    RecordPeriod(*db, kFeb1, kFeb15);
    RecordPeriod(*db, kJan1, kJan15);
    RecordPeriod(*db, kJan16, kJan31);
    // After RefreshPeriods the grid lists them by start date ascending, whatever order they were
    // recorded in.
    form->RefreshPeriods();
    EXPECT_EQ(Column("dgrdNHIFPeriods", 0),
              (QStringList{QStringLiteral("01.01.2009"), QStringLiteral("16.01.2009"), QStringLiteral("01.02.2009")}));
    EXPECT_EQ(Column("dgrdNHIFPeriods", 1),
              (QStringList{QStringLiteral("15.01.2009"), QStringLiteral("31.01.2009"), QStringLiteral("15.02.2009")}));
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("lblPeriodsFooter0"))->text(), QStringLiteral("Брой периоди: 3"));
    EXPECT_TRUE(form->findChild<QLabel *>(QStringLiteral("lblPeriodsFooter1"))->text().isEmpty());
    // The marker of the period grid takes effect at the next reading.
    form->findChild<QTableView *>(QStringLiteral("dgrdNHIFPeriods"))
        ->horizontalHeader()
        ->setSortIndicator(0, Qt::DescendingOrder);
    // With the descending marker set before this refresh, 01.02.2009 now comes first.
    form->RefreshPeriods();
    EXPECT_EQ(Column("dgrdNHIFPeriods", 0).first(), QStringLiteral("01.02.2009"));
}

// Only the valid container is listed. The file that fails to read and the folder named like a data
// file are left out with no message.
TEST_F(NHIFHistManagerFormTest, AFolderWithoutDataFilesShowsTheErrorAndKeepsTheList)
{
    Put(QStringLiteral("01012009_15012009.nhfz.zip"), kJan1, kJan15);
    WriteFileBytes(files + QStringLiteral("/broken.nhfz.zip"), "not a container"); // left out silently
    QDir().mkpath(files + QStringLiteral("/folder.nhfz.zip"));
    ListFolder(files);
    EXPECT_EQ(Names(), QStringList{QStringLiteral("N 01012009_15012009.nhfz.zip")});
    EXPECT_EQ(Column("dgrdNZOKDataFiles", 2), QStringList{QStringLiteral("01.01.2009")});

    const QString empty = database.AppDir() + QStringLiteral("/empty");
    QDir().mkpath(empty);
    // The watcher is made before ListFolder because the error box's modal loop runs inside the
    // trigger. The watcher's timer clicks the default button from within that loop.
    ModalBoxWatcher watcher;
    ListFolder(empty);
    ASSERT_EQ(watcher.seen.size(), 1);
    EXPECT_EQ(watcher.seen[0].caption, QStringLiteral("Грешка"));
    EXPECT_EQ(watcher.seen[0].text, QStringLiteral("Директорията не съдържа информация за история на актуализациите!"));
    // The failed listing leaves the earlier folder's rows in place.
    EXPECT_EQ(Names(), QStringList{QStringLiteral("N 01012009_15012009.nhfz.zip")});
}

// Rows whose period is already recorded are marked O, the others N. Update follows the current
// row's mark unless Ctrl is held.
TEST_F(NHIFHistManagerFormTest, RowsMarkedAppliedAreSkippedWithoutCtrlAndAppliedWithIt)
{
    Put(QStringLiteral("01012009_15012009.nhfz.zip"), kJan1, kJan15);
    Put(QStringLiteral("16012009_31012009.nhfz.zip"), kJan16, kJan31);
    RecordPeriod(*db, kJan1, kJan15);
    ListFolder(files);
    // The January 1–15 period was recorded above, so its file comes back as O.
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("O 01012009_15012009.nhfz.zip"),
                                    QStringLiteral("N 16012009_31012009.nhfz.zip")}));
    form->SetCurrentDataFileRow(0);
    EXPECT_FALSE(Update()->isEnabled());
    form->SetCurrentDataFileRow(1);
    EXPECT_TRUE(Update()->isEnabled());

    form->SetCurrentDataFileRow(0);
    // Triggering a disabled action does nothing, so no progress window or request appears yet.
    Update()->trigger(); // disabled: nothing happens
    Update()->setEnabled(true);
    // With Update forced on while the O row is current, only the N file is applied. Without Ctrl,
    // the current row doesn't pick what gets applied.
    Update()->trigger();
    EXPECT_TRUE(form->ProgressInfo()->isVisible());
    EXPECT_EQ(Applied(), QStringList{QStringLiteral("16012009_31012009.nhfz.zip")});
    // Each applied file adds one ACTION_REQUEST row.
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST")).toInt(), 1);
    form->ProgressInfo()->Close(); // the lists are read again
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("O 01012009_15012009.nhfz.zip"),
                                    QStringLiteral("O 16012009_31012009.nhfz.zip")}));
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("lblPeriodsFooter0"))->text(), QStringLiteral("Брой периоди: 2"));
    // Both rows are now O, so with Ctrl up Update stays off.
    EXPECT_FALSE(Update()->isEnabled());

    ctrl = true;
    // alMainUpdate reads `ctrl` again through CtrlDown, which turns Update back on for an O row.
    form->alMainUpdate();
    EXPECT_TRUE(Update()->isEnabled());
    form->SetCurrentDataFileRow(0);
    Update()->trigger();
    // Only this run's file appears, so the first run's lines are gone from the progress log by
    // now. With Ctrl held, the current O row is applied.
    EXPECT_EQ(Applied(), QStringList{QStringLiteral("01012009_15012009.nhfz.zip")});
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST")).toInt(), 2);
}

// The grid's sort and the order of application are separate: the name-descending view shows c
// first, yet the files are applied by start date, b (Jan 1), c (Jan 16), then a (Feb 1).
TEST_F(NHIFHistManagerFormTest, FilesAreAppliedInStartDateOrderWhateverTheGridShows)
{
    Put(QStringLiteral("a.nhfz.zip"), kFeb1, kFeb15);
    Put(QStringLiteral("b.nhfz.zip"), kJan1, kJan15);
    Put(QStringLiteral("c.nhfz.zip"), kJan16, kJan31);
    ListFolder(files);
    // Sorted by name descending in the grid.
    form->findChild<QTableView *>(QStringLiteral("dgrdNZOKDataFiles"))->sortByColumn(1, Qt::DescendingOrder);
    EXPECT_EQ(Names().first(), QStringLiteral("N c.nhfz.zip"));
    Update()->trigger();
    EXPECT_EQ(Applied(), (QStringList{QStringLiteral("b.nhfz.zip"), QStringLiteral("c.nhfz.zip"),
                                      QStringLiteral("a.nhfz.zip")}));
    // The progress window is still open, so the list has not been read again and every row is
    // still N.
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("N b.nhfz.zip"), QStringLiteral("N c.nhfz.zip"),
                                    QStringLiteral("N a.nhfz.zip")}));
    // One period row per applied file: three in all.
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM NHIF_PERIOD_CENTRAL")).toInt(), 3);
}

// A local HistoryServerSite stands in for the update server. The database's TarnaHttpMFolderPath
// points the form at its base.
TEST_F(NHIFHistManagerFormTest, FromTheInternetTheFilesNotYetAppliedAreDownloadedAndListed)
{
    HistoryServerSite site;
    db->SetEnvVar(QStringLiteral("TarnaHttpMFolderPath"), site.Base());
    // missing.nhfz.zip is listed but never put on the site. Only the two files that can be fetched
    // end up as rows and on disk.
    site.PublishList({{kJan1, kJan15, QStringLiteral("01012009_15012009.nhfz.zip")},
                      {kJan16, kJan31, QStringLiteral("missing.nhfz.zip")},
                      {kFeb1, kFeb15, QStringLiteral("feb.nhfz.zip")}});
    site.Put(QStringLiteral("01012009_15012009.nhfz.zip"), HistoryDiseaseContainer(kJan1, kJan15));
    site.Put(QStringLiteral("feb.nhfz.zip"), HistoryDiseaseContainer(kFeb1, kFeb15));
    const QString appDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');

    form->findChild<QAction *>(QStringLiteral("acFromInternet"))->trigger();
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("N 01012009_15012009.nhfz.zip"), QStringLiteral("N feb.nhfz.zip")}));
    EXPECT_EQ(QDir(form->DataFilesFolder).entryList(QDir::Files),
              (QStringList{QStringLiteral("01012009_15012009.nhfz.zip"), QStringLiteral("feb.nhfz.zip")}));
    EXPECT_TRUE(form->DataFilesFolder.startsWith(ownTemp.Path())) << form->DataFilesFolder.toStdString();
    EXPECT_FALSE(form->ProgressInfo()->isVisible());
    EXPECT_TRUE(form->ProgressInfo()->Lines().isEmpty());
    // Both the list and the files are fetched into DataFilesFolder, and no copy is left beside the
    // executable.
    EXPECT_FALSE(QFile::exists(appDir + QStringLiteral("ANZOKHIST.ZIP")));
    EXPECT_FALSE(QFile::exists(appDir + QStringLiteral("ANZOKHIST.xml")));

    // Applied, then nothing is left to fetch: only the list is asked for.
    Update()->trigger();
    form->ProgressInfo()->Close();
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("O 01012009_15012009.nhfz.zip"), QStringLiteral("O feb.nhfz.zip")}));
    site.PublishList({{kJan1, kJan15, QStringLiteral("01012009_15012009.nhfz.zip")},
                      {kFeb1, kFeb15, QStringLiteral("feb.nhfz.zip")}});
    // Server requests are counted here so the next check sees only what the following trigger
    // asked for.
    const qsizetype requests = site.server.Requests().size();
    {
        ModalBoxWatcher watcher;
        form->findChild<QAction *>(QStringLiteral("acFromInternet"))->trigger();
        ASSERT_EQ(watcher.seen.size(), 1);
        EXPECT_EQ(watcher.seen[0].text, QStringLiteral("Няма неприложени актуализационни данни!"));
    }
    // With every listed period already recorded, the form fetches only the list and no data file.
    EXPECT_EQ(site.server.Requests().mid(requests), QStringList{QStringLiteral("/m/nzok_updates/nhist/ANZOKHIST.ZIP")});

    // Without the list on the server, the download fails. The form shows its error and keeps the
    // two rows it had.
    QFile::remove(site.Folder() + QStringLiteral("ANZOKHIST.ZIP"));
    ModalBoxWatcher watcher;
    form->findChild<QAction *>(QStringLiteral("acFromInternet"))->trigger();
    ASSERT_EQ(watcher.seen.size(), 1);
    EXPECT_EQ(watcher.seen[0].text, QStringLiteral("Грешка при сваляне на описателен файл!"));
    EXPECT_EQ(Names().size(), 2);
}

// Builds the real main window and opens the history window from its acNZOKHistory action.
TEST(NHIFHistManagerFormFromMainWindow, TheHistoryActionShowsTheWindowModally)
{
    TestDatabase database;
    auto options = database.MakeOptions();
    // Made before TMainForm because the warning box opens while the main window is being built.
    ModalBoxWatcher watcher; // the history metadata warning
    TMainForm main(options.get());
    ASSERT_TRUE(main.StartedUp());
    QAction *history = main.findChild<QAction *>(QStringLiteral("acNZOKHistory"));
    ASSERT_TRUE(history->isEnabled());
    QString caption;
    // The timer fires inside the modal loop that history->trigger starts. It records the caption
    // and rejects the form so the trigger returns. If the active modal widget is not the history
    // form, `caption` stays empty and the check below fails.
    QTimer::singleShot(50, [&caption] {
        auto *form = qobject_cast<TNHIFHistManagerForm *>(QApplication::activeModalWidget());
        if (!form)
            return;
        caption = form->windowTitle();
        form->reject();
    });
    history->trigger();
    EXPECT_EQ(caption, QStringLiteral("История на НЗОК актуализации"));
}
