/*
 * Drives the main window's download-from-Internet path against a loopback update server. Each test
 * publishes a catalogue and files on the site, or publishes nothing, then presses the button. It
 * then reads the file grid, the window title, the status bar and the modal boxes that the watcher
 * caught. The fixture links the built helper tools into the application folder, points the update
 * directory under that folder and stores the site's base path in the database, all before the form
 * is built from the options. TearDown releases the form before the options it was given a raw
 * pointer to.
 */
#include "FileDownloadProgressForm.h"
#include "GaugeStatusBar.h"
#include "MainForm.h"
#include "ModalBoxWatcher.h"
#include "TestDatabase.h"
#include "UpdateFileListModel.h"
#include "UpdateServerSite.h"
#include "UpdateTestApp.h"
#include "ScopedTempDir.h"
#include "db/EnvVarNames.h"

#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// A main window on a fresh database whose update server is a loopback server.
class MainFormInternetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both helper programs are linked from the build rather than copied; a failed link stops
        // the test in SetUp, before any form exists.
        for (const auto &tool : {kDecoderProgram, kUnpackerProgram})
            ASSERT_TRUE(QFile::link(UpdateTestApp::BuiltTool(tool), database.AppDir() + QLatin1Char('/') + tool));
        options = database.MakeOptions(QStringLiteral("NZOKUpdatesDir=%1/updates/\r\n").arg(database.AppDir()));
        db = database.Connect();
        // This is written before the form is constructed on the next line, so the form starts with
        // the loopback site as its server folder.
        db->SetEnvVar(EnvVar::TarnaHttpMFolderPath, site.Base());
        form = std::make_unique<TMainForm>(options.get());
        watcher.seen.clear(); // the history metadata warning of the first start
    }
    void TearDown() override
    {
        // The form holds options.get(), so it is released first.
        form.reset();
        options.reset();
    }

    void PressFromInternet() { form->findChild<QPushButton *>(QStringLiteral("btnFromInternet"))->click(); }
    // Each row flattens to "<column 1 text>=<MustApplyRole of column 0>", so a freshly downloaded
    // file reads like "STICKERS-01-03-2011.DDU=N". Rows keep the model's order.
    QStringList Rows() const
    {
        QAbstractItemModel *grid = form->findChild<QTableView *>(QStringLiteral("dgrFileList"))->model();
        QStringList rows;
        for (int r = 0; r < grid->rowCount(); ++r)
            rows << grid->index(r, 1).data().toString() + QLatin1Char('=') +
                        grid->index(r, 0).data(TUpdateFileListModel::MustApplyRole).toString();
        return rows;
    }
    QStringList Texts() const
    {
        QStringList texts;
        for (const ModalBoxWatcher::Seen &box : watcher.seen)
            texts << box.text;
        return texts;
    }

    // After a successful download, the window title is expected to name this directory.
    ScopedTempDir temp;
    UpdateServerSite site;
    ModalBoxWatcher watcher;
    TestDatabase database;
    std::unique_ptr<TOptions> options;
    std::unique_ptr<TDMBase> db;
    std::unique_ptr<TMainForm> form;
};

TEST_F(MainFormInternetTest, ListsTheDownloadedFilesAsNew)
{
    // Each catalogue entry has three fields; here the first two repeat the file name and the third
    // is a date. The two files put on the site get one-byte bodies, so both downloads can succeed.
    site.PublishCatalogue(
        {{QStringLiteral("DRUG-PRESC-01-03-2011.DPU"), QStringLiteral("DRUG-PRESC-01-03-2011.DPU"), QStringLiteral("01.03.2011")},
         {QStringLiteral("STICKERS-01-03-2011.DDU"), QStringLiteral("STICKERS-01-03-2011.DDU"), QStringLiteral("01.03.2011")}});
    site.PutFile(QStringLiteral("DRUG-PRESC-01-03-2011.DPU"), "p");
    site.PutFile(QStringLiteral("STICKERS-01-03-2011.DDU"), "s");
    EXPECT_TRUE(form->findChild<QPushButton *>(QStringLiteral("btnFromInternet"))->isEnabled());

    PressFromInternet();
    // On failure the caught box texts are joined and printed, so an unexpected message shows up in
    // the test output.
    EXPECT_TRUE(watcher.seen.isEmpty()) << Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("DRUG-PRESC-01-03-2011.DPU=N"), QStringLiteral("STICKERS-01-03-2011.DDU=N")}));
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("Актуализации на НЗОК [") + temp.Path()));
    EXPECT_TRUE(form->HasFilesToApply());
    EXPECT_FALSE(form->DownloadForm()->isVisible());
    EXPECT_TRUE(form->DownloadForm()->AllowClose());
    EXPECT_TRUE(form->findChild<QWidget *>(QStringLiteral("panRight"))->isEnabled());
    // Panel 0 carries progress text, so an empty panel shows the download's progress has ended.
    EXPECT_TRUE(form->StatusBar()->PanelText(0).isEmpty());
}

TEST_F(MainFormInternetTest, AMissingCatalogueIsReported)
{
    // No catalogue is published, so fetching the list fails. One error box is expected, the grid
    // stays empty and the right panel comes back enabled.
    PressFromInternet();
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Грешка при сваляне на списъка с актуализационни файлове!")});
    EXPECT_EQ(watcher.seen.first().caption, QStringLiteral("Грешка"));
    EXPECT_FALSE(form->DownloadForm()->isVisible());
    EXPECT_TRUE(form->findChild<QWidget *>(QStringLiteral("panRight"))->isEnabled());
    EXPECT_TRUE(Rows().isEmpty());
}

} // namespace
