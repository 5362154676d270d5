// Under a real window manager (openbox on Xvfb, see run-under-openbox.sh):
// every box and dialog opens in front of the window the operator sees, as
// the manager stacks them (_NET_CLIENT_LIST_STACKING).
#include "FrontBoxWatcher.h"
#include "LoopbackHttpServer.h"
#include "MainForm.h"
#include "NHIFHistManagerForm.h"
#include "NZOKUpdateProcessForm.h"
#include "FileDownloadProgressForm.h"
#include "RecordingOperator.h"
#include "ScopedTempDir.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "UpdateTestApp.h"
#include "WindowStacking.h"
#include "db/DMBase.h"
#include "db/EnvVarNames.h"
#include "foundation/ApplicationTitle.h"
#include "foundation/Cp1251.h"
#include "history/HistoryMetadata.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

const QString kProcessWindow = QStringLiteral("Информация за актуализационния процес");

// A shown main window on the demo chain, under the window manager.
class FrontWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display with a window manager (tests/wm/run-under-openbox.sh)";
        ASSERT_TRUE(WaitFor([this] { return stacking.WindowManagerRuns(); })) << "no window manager announced itself";
        ASSERT_TRUE(QFile::link(UpdateTestApp::BuiltTool(kDecoderProgram), database.AppDir() + QLatin1Char('/') + kDecoderProgram));
        options = database.MakeOptions(QStringLiteral("NZOKUpdatesDir=%1/updates/\r\nSQLCmdFilesFolder=%1/scripts/\r\n")
                                           .arg(database.AppDir()));
        db = database.Connect();
        RecordingOperator quiet;
        EnsureHistoryMetadata(*db, quiet); // no first-start box
        form = std::make_unique<TMainForm>(options.get());
        ASSERT_TRUE(form->StartedUp());
        form->show();
        ASSERT_TRUE(WaitFor([this] { return stacking.Position(*form) >= 0; }));
    }
    void TearDown() override
    {
        form.reset();
        options.reset();
    }
    QPushButton *Button(const char *name) const { return form->findChild<QPushButton *>(QString::fromLatin1(name)); }
    void Put(const QString &name, const QByteArray &bytes) const { WriteFileBytes(m_folder.path() + QLatin1Char('/') + name, bytes); }
    QString Folder() const { return m_folder.path(); }
    // The update server's address on a port where nothing listens.
    void ServerDown() const
    {
        db->SetEnvVar(EnvVar::TarnaHttpMFolderPath,
                      QStringLiteral("http://127.0.0.1:%1/m").arg(LoopbackHttpServer::UnusedPort()));
    }

    WindowStacking stacking;
    TestDatabase database{QStringList{QStringLiteral("db/demo.sql")}};
    std::unique_ptr<TOptions> options;
    std::unique_ptr<TDMBase> db;
    std::unique_ptr<TMainForm> form;

private:
    QTemporaryDir m_folder;
};

// One seen box or dialog: its caption and text, nothing of the program above it,
// and `below` among the windows under it.
void ExpectInFront(const QList<FrontBoxWatcher::Seen> &seen, const QString &title, const QString &text,
                   const QStringList &below)
{
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].title, title);
    EXPECT_EQ(seen[0].text, text);
    EXPECT_TRUE(seen[0].above.isEmpty()) << "above the box: " << seen[0].above.join(QStringLiteral(", ")).toStdString();
    for (const QString &window : below)
        EXPECT_TRUE(seen[0].below.contains(window)) << window.toStdString() << " is not under the box; under it: "
                                                    << seen[0].below.join(QStringLiteral(", ")).toStdString();
}

} // namespace

// A box the engine raises in the middle of an apply run stands above the
// stay-on-top process window that shows the run.
TEST_F(FrontWindowTest, TheBoxOfAnApplyRunIsInFrontOfTheProcessWindow)
{
    UpdateTestApp::EncodeOldFormat("x\r\n", Folder() + QStringLiteral("/01032011.DDU")); // an old-variant supplier list
    form->SetFolder(Folder(), false);
    ASSERT_TRUE(Button("btnApply")->isEnabled());

    FrontBoxWatcher watcher; // the demo program photographs this case
    Button("btnApply")->click();
    ExpectInFront(watcher.seen, ApplicationTitle(), QStringLiteral("Старият вариант на актуализация на ном. на доставчиците!"),
                  {kProcessWindow, form->windowTitle()});
    EXPECT_TRUE(form->ProcessForm()->isVisible()); // the log of the run stays to be read
}

// The change summary of "Преглед" opens in front of the process window, so
// the operator sees what waits for an answer.
TEST_F(FrontWindowTest, ThePreviewSummaryIsInFrontOfTheProcessWindow)
{
    Put(QStringLiteral("DRUG-MKB-15-03-2011.IDL"), "AF101|E11\r\n");
    Put(QStringLiteral("STICKERS-15-03-2011.DDU"), Cp1251::encode(QStringLiteral("1|Софарма Трейдинг АД|01\r\n")));
    form->SetFolder(Folder(), false);
    ASSERT_TRUE(Button("btnPreview")->isEnabled());

    FrontBoxWatcher watcher; // the demo program photographs this case
    Button("btnPreview")->click();
    ExpectInFront(watcher.seen, QStringLiteral("Преглед на промените"), QString(), {kProcessWindow, form->windowTitle()});
}

// "От Интернет" with the server down: the download window goes before its
// error box shows, and the box stands above the process window of an earlier run.
TEST_F(FrontWindowTest, TheDownloadErrorIsInFrontAndTheDownloadWindowGone)
{
    ServerDown();
    form->ProcessForm()->show(); // as an earlier run leaves it
    ASSERT_TRUE(WaitFor([this] { return stacking.Position(*form->ProcessForm()) >= 0; }));

    FrontBoxWatcher watcher(QStringLiteral("download-error-in-front.png"));
    bool downloadWindowShown = true;
    watcher.atBox = [&] { downloadWindowShown = form->DownloadForm()->isVisible(); };
    Button("btnFromInternet")->click();
    ExpectInFront(watcher.seen, QStringLiteral("Грешка"),
                  QStringLiteral("Грешка при сваляне на списъка с актуализационни файлове!"),
                  {kProcessWindow, form->windowTitle()});
    EXPECT_FALSE(downloadWindowShown);
}

// The history window's "От Интернет" with the server down: "Информация за
// процеса" goes before the error box, which stands above the history window.
TEST_F(FrontWindowTest, TheHistoryDownloadErrorIsInFrontAndTheProgressWindowGone)
{
    ServerDown();
    TNHIFHistManagerForm history(db.get(), *options, form.get());
    history.show();
    ASSERT_TRUE(WaitFor([&] { return stacking.Position(history) >= 0; }));

    FrontBoxWatcher watcher(QStringLiteral("history-download-error-in-front.png"));
    bool progressShown = true;
    watcher.atBox = [&] { progressShown = history.ProgressInfo()->isVisible(); };
    history.findChild<QAction *>(QStringLiteral("acFromInternet"))->trigger();
    ExpectInFront(watcher.seen, QStringLiteral("Грешка"), QStringLiteral("Грешка при сваляне на описателен файл!"),
                  {history.windowTitle(), form->windowTitle()});
    EXPECT_FALSE(progressShown);
}

// The SQL editor, opened while the process window of a run shows, opens in
// front of it; each pane says which script it holds.
TEST_F(FrontWindowTest, TheSqlEditorOpensInFrontOfTheProcessWindow)
{
    form->ProcessForm()->show();
    ASSERT_TRUE(WaitFor([this] { return stacking.Position(*form->ProcessForm()) >= 0; }));

    FrontBoxWatcher watcher(QStringLiteral("sql-editor-in-front-of-process-window.png"));
    watcher.atBox = [] {
        QWidget *editor = QApplication::activeModalWidget();
        editor->findChild<QPlainTextEdit *>(QStringLiteral("memMySQL"))
            ->setPlainText(QStringLiteral("UPDATE NZOK_DRUG SET IS_ACTIVE = 'F' WHERE NZOK_CODE = 'AF101';/*stmt_lim*/\n"));
        editor->findChild<QPlainTextEdit *>(QStringLiteral("memFirebird"))
            ->setPlainText(QStringLiteral("UPDATE NZOK_DRUG SET IS_ACTIVE = 'F' WHERE NZOK_CODE = 'AF101';\n"));
    };
    Button("btnSQLEditor")->click();
    ExpectInFront(watcher.seen, QStringLiteral("SQL редактор"), QString(), {kProcessWindow, form->windowTitle()});
}

// After a run whose requests wait, the emptied list says why, under the
// process window of that run.
TEST_F(FrontWindowTest, AfterARunTheEmptyListSaysWhy)
{
    // An empty link table: a one-line list is then not held as a cut one.
    db->ExecSQL(QStringLiteral("DELETE FROM DRUG_DISEASE"));
    Put(QStringLiteral("DRUG-MKB-15-03-2011.IDL"), "AF101|E11\r\n");
    form->SetFolder(Folder(), false);
    Button("btnApply")->click();
    const int pending = db->GetValue(QStringLiteral(
        "SELECT COUNT(*) FROM ACTION_REQUEST WHERE IS_PROCESSED = 'F' AND NOM_ID = 6")).toInt();
    ASSERT_GT(pending, 0);
    auto *note = form->findChild<QLabel *>(QStringLiteral("lblPendingRequests"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains(QString::number(pending)));
    EXPECT_EQ(form->findChild<QTableView *>(QStringLiteral("dgrFileList"))->model()->rowCount(), 0);
}
