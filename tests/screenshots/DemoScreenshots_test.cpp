// The screenshots of docs/screenshots/ on the demo chain and its update
// folder, under a window manager: scripts/take-screenshots.sh runs this
// program through tests/wm/run-under-openbox.sh with KC_SCREENSHOT_DIR and
// KC_DEMO_UPDATES (the folder scripts/make-demo-updates.sh makes). Each
// scene checks the state it photographs.
#include "FrontBoxWatcher.h"
#include "MainForm.h"
#include "NZOKUpdateProcessForm.h"
#include "RecordingOperator.h"
#include "TestDatabase.h"
#include "UpdateTestApp.h"
#include "WindowStacking.h"
#include "db/DMBase.h"
#include "history/HistoryMetadata.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QThread>

#include <gtest/gtest.h>

TEST(DemoScreenshots, TheDemoFolderItsPreviewAndItsApply)
{
    // Both conditions are needed: an X11 platform for the photographs and the demo update folder
    // to load.
    const QString demo = qEnvironmentVariable("KC_DEMO_UPDATES");
    if (QGuiApplication::platformName() != QLatin1String("xcb") || demo.isEmpty())
        GTEST_SKIP() << "run by scripts/take-screenshots.sh";
    WindowStacking stacking;
    // Windows are only stacked, and so only photographed correctly, once the window manager runs.
    ASSERT_TRUE(WaitFor([&] { return stacking.WindowManagerRuns(); }));
    TestDatabase database{QStringList{QStringLiteral("db/demo.sql")}};
    // The decoder and unpacker tools are linked into the application folder, where the main window
    // is expected to find them.
    for (const auto &tool : {kDecoderProgram, kUnpackerProgram})
        ASSERT_TRUE(QFile::link(UpdateTestApp::BuiltTool(tool), database.AppDir() + QLatin1Char('/') + tool));
    // Options are CRLF-separated key=value lines, here pointing the update and script folders
    // under the test's application folder.
    auto options = database.MakeOptions(QStringLiteral("NZOKUpdatesDir=%1/updates/\r\nSQLCmdFilesFolder=%1/scripts/\r\n")
                                            .arg(database.AppDir()));
    auto db = database.Connect();
    RecordingOperator quiet;
    // Prepares the history tables before the main window starts, with the operator's messages
    // recorded instead of shown.
    EnsureHistoryMetadata(*db, quiet);
    TMainForm form(options.get());
    ASSERT_TRUE(form.StartedUp());
    form.show();
    // Photographs wait until the window manager has the main window in its stacking order.
    ASSERT_TRUE(WaitFor([&] { return stacking.Position(form) >= 0; }));

    form.SetFolder(demo, false);
    QAbstractItemModel *list = form.findChild<QTableView *>(QStringLiteral("dgrFileList"))->model();
    ASSERT_GT(list->rowCount(), 0);
    ASSERT_TRUE(form.HasFilesToApply());
    PhotographScreen(QStringLiteral("main-window-demo-folder.png"));

    {
        // The watcher photographs the box into this file and records, for each box it sees, any
        // windows stacked above it.
        FrontBoxWatcher watcher(QStringLiteral("preview-summary-in-front-of-process-window.png"));
        form.findChild<QPushButton *>(QStringLiteral("btnPreview"))->click();
        ASSERT_FALSE(watcher.seen.isEmpty());
        EXPECT_EQ(watcher.seen.last().title, QStringLiteral("Преглед на промените"));
        // No window may be above any box the preview raised.
        for (const FrontBoxWatcher::Seen &seen : watcher.seen)
            EXPECT_TRUE(seen.above.isEmpty()) << seen.title.toStdString();
    }
    PhotographScreen(QStringLiteral("process-window-after-preview.png"));

    {
        FrontBoxWatcher watcher(QStringLiteral("box-in-front-of-process-window.png"));
        form.findChild<QPushButton *>(QStringLiteral("btnApply"))->click();
        ASSERT_FALSE(watcher.seen.isEmpty());
        // The apply's first box is the unsupported-old-variant notice.
        EXPECT_EQ(watcher.seen.first().text, QStringLiteral("Стар вариант на актуализацията на делимите лекарства не се поддържа!"));
        for (const FrontBoxWatcher::Seen &seen : watcher.seen)
            EXPECT_TRUE(seen.above.isEmpty()) << seen.text.toStdString();
    }
    // After the apply the file list is empty and the pending-requests label shows.
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_TRUE(form.findChild<QLabel *>(QStringLiteral("lblPendingRequests"))->isVisible());
    form.move(60, 60); // the note and the log beside each other
    form.ProcessForm()->move(560, 430);
    PhotographScreen(QStringLiteral("main-window-after-apply.png"));
}
