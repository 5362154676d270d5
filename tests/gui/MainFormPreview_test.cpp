/*
 * Exercises the main window's preview action, a dry run of the update files in a folder, on a
 * database loaded with the demonstration script. SetUp links only the decoder tool, sets the
 * update and script folders in the options and builds the form. It then writes two update files
 * into a temporary folder, the second encoded as Windows-1251. The run-summary dialog is modal and
 * opens only after the run, so each test starts a timer before clicking. The timer's callback
 * finds the dialog as the active modal widget and rejects it, so that click() can return.
 * Afterwards the tests check that nothing reached the database and that the log begins and ends
 * with the dry-run lines.
 */
#include "MainForm.h"
#include "ModalBoxWatcher.h"
#include "NZOKUpdateProcessForm.h"
#include "RunSummaryDialog.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "UpdateTestApp.h"
#include "foundation/Cp1251.h"
#include "updates/DryRunLog.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A main window on the demonstration chain with an update folder of two lists.
class MainFormPreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only the decoder is linked here; the preview tests never use the unpacker.
        ASSERT_TRUE(QFile::link(UpdateTestApp::BuiltTool(kDecoderProgram), database.AppDir() + QLatin1Char('/') + kDecoderProgram));
        options = database.MakeOptions(QStringLiteral("NZOKUpdatesDir=%1/updates/\r\nSQLCmdFilesFolder=%1/scripts/\r\n")
                                           .arg(database.AppDir()));
        db = database.Connect();
        form = std::make_unique<TMainForm>(options.get());
        // Drops the boxes shown while the form started, so the tests count only their own.
        watcher.seen.clear();
        // These two files become the two tabs the first test expects, in this name order.
        WriteFileBytes(m_folder.path() + QStringLiteral("/DRUG-MKB-15-03-2011.IDL"), "AF101|E11\r\n");
        // The supplier line with sticker NN is what the first test must find in the saved summary
        // and must not find in SUPPLIER afterwards.
        WriteFileBytes(m_folder.path() + QStringLiteral("/STICKERS-15-03-2011.DDU"),
                       Cp1251::encode(QStringLiteral("1|Софарма Трейдинг АД|01\r\n2|Нов доставчик ООД|NN\r\n")));
    }
    void TearDown() override
    {
        form.reset();
        options.reset();
    }
    QPushButton *Button(const char *name) const { return form->findChild<QPushButton *>(QString::fromLatin1(name)); }

    ModalBoxWatcher watcher;
    // The demonstration script supplies the chain data that the dry run reads.
    TestDatabase database{QStringList{QStringLiteral("db/demo.sql")}};
    std::unique_ptr<TOptions> options;
    std::unique_ptr<TDMBase> db;
    std::unique_ptr<TMainForm> form;
    QTemporaryDir m_folder;
};

} // namespace

// "Преглед" goes with "&Прилагане", shows one tab per file and keeps nothing;
// the summary saves as Windows-1251 text.
TEST_F(MainFormPreviewTest, PreviewShowsOneTabPerFileAndKeepsNothing)
{
    // Preview starts disabled and is enabled together with Apply once a folder is set.
    EXPECT_FALSE(Button("btnPreview")->isEnabled());
    form->SetFolder(m_folder.path(), false);
    ASSERT_TRUE(Button("btnApply")->isEnabled());
    EXPECT_TRUE(Button("btnPreview")->isEnabled());
    EXPECT_EQ(Button("btnPreview")->text(), QStringLiteral("Преглед"));

    QStringList tabs;
    QString saved;
    // The dialog comes after the dry run, which lets events run meanwhile.
    QTimer poll;
    // The callback returns early until a visible summary dialog is the active modal widget. It
    // then stops the timer at once, so it acts only once.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = dynamic_cast<TRunSummaryDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        for (int i = 0; i < dialog->Tabs()->count(); ++i)
            tabs << dialog->Tabs()->tabText(i);
        const QString file = m_folder.path() + QStringLiteral("/summary.txt");
        // The summary is saved and read back through Cp1251::decode, so the check below also
        // proves that the Cyrillic text survives the encoding.
        dialog->SaveTo(file);
        saved = Cp1251::decode(ReadFileBytes(file));
        // Rejecting ends the dialog's modal loop, which lets the click below return.
        dialog->reject();
    });
    poll.start(10);
    Button("btnPreview")->click();
    EXPECT_TRUE(watcher.seen.isEmpty());
    EXPECT_EQ(tabs, (QStringList{QStringLiteral("DRUG-MKB-15-03-2011.IDL"), QStringLiteral("STICKERS-15-03-2011.DDU")}));
    EXPECT_TRUE(saved.contains(QStringLiteral("Нов доставчик ООД")));
    // No ACTION_REQUEST rows and no supplier with sticker NN together show that the dry run wrote
    // nothing.
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST")).toInt(), 0);
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM SUPPLIER WHERE STICKER = 'NN'")).toInt(), 0);
    EXPECT_TRUE(Button("btnApply")->isEnabled());
    EXPECT_TRUE(form->findChild<QWidget *>(QStringLiteral("panRight"))->isEnabled());
}

// The log of "Преглед" begins and ends saying it was a preview: in the window
// and in a saved copy of it.
TEST_F(MainFormPreviewTest, ThePreviewLogSaysItIsAPreview)
{
    form->SetFolder(m_folder.path(), false);
    QTimer closeSummary;
    // Closes any summary dialog without reading it, and keeps polling until it is stopped after
    // the click.
    QObject::connect(&closeSummary, &QTimer::timeout, [] {
        if (auto *dialog = dynamic_cast<TRunSummaryDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closeSummary.start(10);
    Button("btnPreview")->click();
    closeSummary.stop();

    const QStringList shown = form->ProcessForm()->Lines();
    const QString file = m_folder.path() + QStringLiteral("/preview.log");
    ASSERT_TRUE(form->ProcessForm()->SaveLogToFile(file));
    // The saved log is split on CRLF, and trailing empty strings from the final line ending are
    // removed so last() is the last real line.
    QStringList saved = Cp1251::decode(ReadFileBytes(file)).split(QStringLiteral("\r\n"));
    while (!saved.isEmpty() && saved.last().isEmpty())
        saved.removeLast();
    for (const QStringList &lines : {shown, saved}) {
        // Three lines are the minimum: the two framing lines plus at least one line from the run
        // itself.
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines.first(), DryRunFirstLine());
        EXPECT_EQ(lines.last(), DryRunLastLine());
    }
    EXPECT_TRUE(watcher.seen.isEmpty());
}
