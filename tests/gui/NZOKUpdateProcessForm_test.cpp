/*
 * These tests cover TNZOKUpdateProcessForm: its fixed frame and buttons, AddLine splitting text
 * into lines and running pending events, the rule that only its own Close button hides it and
 * empties the log, and saving the log. A saved log is encoded as Windows-1251 with CR LF after
 * each line. It replaces whatever held the name and shows an error box when writing fails. The
 * last test drives the save dialog through FileDialogDriver. It checks the offered name and
 * filter, the default extension, and that the stays-on-top flag is dropped while the dialog is
 * open and restored afterwards.
 */
#include "FileDialogDriver.h"
#include "ModalBoxWatcher.h"
#include "NZOKUpdateProcessForm.h"
#include "PendingEvents.h"
#include "TestFiles.h"
#include "foundation/Cp1251.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Expected text of the error box for every failed save below.
const QString kSaveError = QStringLiteral("ГРЕШКА ПРИ ЗАПИСВАНЕ НА ФАЙЛА!");

} // namespace

TEST(NZOKUpdateProcessForm, CaptionFrameAndButtons)
{
    TNZOKUpdateProcessForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Информация за актуализационния процес"));
    EXPECT_FALSE(form.isVisible()); // created hidden
    const Qt::WindowFlags flags = form.windowFlags();
    // The window stays on top, and its frame is customized with no close, minimize, maximize or
    // system-menu buttons. The Close button is the only way out.
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    for (Qt::WindowType button : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                  Qt::WindowSystemMenuHint})
        EXPECT_FALSE(flags.testFlag(button)) << button;

    const auto *log = form.findChild<QTextEdit *>(QStringLiteral("reLog"));
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(log->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    auto *save = form.findChild<QPushButton *>(QStringLiteral("btnSaveLog"));
    auto *close = form.findChild<QPushButton *>(QStringLiteral("btnClose"));
    ASSERT_NE(save, nullptr);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(save->text(), QStringLiteral("Запиши"));
    EXPECT_EQ(close->text(), QStringLiteral("&Затвори"));
    form.show();
    EXPECT_LT(save->geometry().right(), close->geometry().left()); // save on the left, close on the right
    // The log takes the window's height; the buttons sit in a short strip.
    EXPECT_GT(log->height(), close->height());

    form.SetSaveButtonVisible(false);
    form.SetCloseButtonEnabled(false);
    // `isHidden` checks the explicit hide, so this holds whether or not the form is shown.
    EXPECT_TRUE(save->isHidden());
    EXPECT_FALSE(close->isEnabled());
    form.SetCloseButtonEnabled(true);
    EXPECT_TRUE(close->isEnabled());
}

// Each AddLine must let queued events run, which RunsPendingEvents checks through a call queued
// just before.
TEST(NZOKUpdateProcessForm, AddLineAppendsPlainLinesAndRunsPendingMessages)
{
    TNZOKUpdateProcessForm form;
    form.show();
    EXPECT_TRUE(form.Lines().isEmpty());
    // An empty first line is a line too; markup stays text; a CR LF inside a
    // text starts a new line.
    for (const char *text : {"", "Начало на процеса: 09.12.2026 10:00:00", "<b>Грешка</b> & <i>x</i>", "ред 1\r\nред 2\rред 3"})
        EXPECT_TRUE(RunsPendingEvents([&] { form.AddLine(QString::fromUtf8(text)); })) << text;
    // The last text makes three lines: CR LF and a lone CR each start a new line.
    EXPECT_EQ(form.Lines(), (QStringList{QString(), QStringLiteral("Начало на процеса: 09.12.2026 10:00:00"),
                                         QStringLiteral("<b>Грешка</b> & <i>x</i>"), QStringLiteral("ред 1"),
                                         QStringLiteral("ред 2"), QStringLiteral("ред 3")}));

    // A long run keeps its last line in view.
    for (int i = 0; i < 200; ++i)
        form.AddLine(QStringLiteral("ред %1").arg(i));
    const auto *log = form.findChild<QTextEdit *>(QStringLiteral("reLog"));
    EXPECT_GT(log->verticalScrollBar()->value(), 0);
    const QRect lastLine = log->cursorRect(QTextCursor(log->document()->lastBlock()));
    EXPECT_TRUE(log->viewport()->rect().contains(lastLine));
}

TEST(NZOKUpdateProcessForm, OnlyItsCloseButtonClosesItAndEmptiesTheLog)
{
    TNZOKUpdateProcessForm form;
    form.show();
    form.AddLine(QStringLiteral("Край на процеса"));
    // The close request is refused, the window stays up and its lines are kept.
    EXPECT_FALSE(form.close()); // the frame, Alt+F4 or any other request
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Lines(), QStringList{QStringLiteral("Край на процеса")});

    // The button both hides the window and empties the log.
    form.findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.Lines().isEmpty());

    // Shown again for the next run, it starts with an empty log.
    form.show();
    form.AddLine(QStringLiteral("Начало"));
    EXPECT_EQ(form.Lines(), QStringList{QStringLiteral("Начало")});
}

// Four starting states for the target name, one file each (log0.log to log3.log): nothing there, a
// writable file longer than the new log, a read-only file, and a symbolic link to `other`. Every
// save must leave a plain writable file holding exactly the new log.
TEST(NZOKUpdateProcessForm, SavesTheLogReplacingWhatHoldsTheName)
{
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("other.txt"));
    WriteFileBytes(other, "target of the link");
    // Two lines, each followed by CR LF, encoded as Windows-1251. The old longer content must not
    // survive past this.
    const QByteArray expected = Cp1251::encode(QStringLiteral("Начало на процеса\r\nПрилагане на файл: a.txt\r\n"));

    enum class Existing { None, Writable, ReadOnly, LinkToOther };
    for (Existing existing : {Existing::None, Existing::Writable, Existing::ReadOnly, Existing::LinkToOther}) {
        const QString name = dir.filePath(QStringLiteral("log%1.log").arg(int(existing)));
        if (existing == Existing::Writable || existing == Existing::ReadOnly)
            WriteFileBytes(name, "old content that is longer than the new one, old content, old content");
        if (existing == Existing::ReadOnly) {
            ASSERT_TRUE(QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        }
        if (existing == Existing::LinkToOther) {
            ASSERT_TRUE(QFile::link(other, name));
        }

        TNZOKUpdateProcessForm form;
        form.AddLine(QStringLiteral("Начало на процеса"));
        form.AddLine(QStringLiteral("Прилагане на файл: a.txt"));
        ModalBoxWatcher watcher;
        EXPECT_TRUE(form.SaveLogToFile(name)) << int(existing);
        // A successful save shows no box.
        EXPECT_TRUE(watcher.seen.isEmpty());
        const QFileInfo info(name);
        // The link itself is replaced by a regular file.
        EXPECT_FALSE(info.isSymLink());
        // Even the read-only case ends with the owner able to write.
        EXPECT_TRUE(info.permissions().testFlag(QFileDevice::WriteOwner)) << int(existing);
        EXPECT_EQ(ReadFileBytes(name), expected) << int(existing);
    }
    // Writing through the name must not touch the link's target.
    EXPECT_EQ(ReadFileBytes(other), QByteArray("target of the link"));

    // An empty log gives an empty file.
    TNZOKUpdateProcessForm empty;
    ASSERT_TRUE(empty.SaveLogToFile(dir.filePath(QStringLiteral("empty.log"))));
    EXPECT_TRUE(ReadFileBytes(dir.filePath(QStringLiteral("empty.log"))).isEmpty());
}

// Each failure returns false and shows one box with the error caption, kSaveError and only an OK
// button.
TEST(NZOKUpdateProcessForm, FailedSaveShowsTheErrorBoxAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("kept.log"));
    WriteFileBytes(existing, "old");
    const struct
    {
        const char *line;
        QString fileName;
    } cases[] = {
        {"ред ★ извън кодовата таблица", existing}, // Windows-1251 cannot hold the star
        {"ред", dir.filePath(QStringLiteral("missing/folder/x.log"))},
        {"ред", dir.path()}, // a folder holds the name
    };
    for (const auto &c : cases) {
        TNZOKUpdateProcessForm form;
        form.AddLine(QString::fromUtf8(c.line));
        ModalBoxWatcher watcher;
        // Each case gets a fresh form and watcher, so each box is counted on its own.
        EXPECT_FALSE(form.SaveLogToFile(c.fileName)) << c.fileName.toStdString();
        ASSERT_EQ(watcher.seen.size(), 1);
        EXPECT_EQ(watcher.seen[0].caption, QStringLiteral("Грешка"));
        EXPECT_EQ(watcher.seen[0].text, kSaveError);
        EXPECT_EQ(watcher.seen[0].buttons, QStringList{QStringLiteral("OK")});
    }
    // The failed encoding did not truncate or rewrite the existing file.
    EXPECT_EQ(ReadFileBytes(existing), QByteArray("old"));
    // A missing folder is not created to make the save work.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

// FileDialogDriver answers the next file dialog with the given path, an empty path cancelling it.
// Its callback inspects the dialog while it is open.
TEST(NZOKUpdateProcessForm, SaveDialogOffersLogFileInThePreviousFolderOffTop)
{
    QTemporaryDir dir;
    TNZOKUpdateProcessForm form;
    form.show();
    form.AddLine(QStringLiteral("Край на процеса"));

    bool onTopWhileOpen = true;
    QString offeredName;
    QString filter;
    FileDialogDriver first(dir.filePath(QStringLiteral("run1")), [&](QFileDialog &dialog) {
        // Captured while the dialog is open: the form must drop its stays-on-top flag then, or it
        // would cover the dialog.
        onTopWhileOpen = form.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        offeredName = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
        filter = dialog.nameFilters().value(0);
    });
    form.acSaveLogExecute();
    ASSERT_TRUE(first.answered);
    EXPECT_FALSE(onTopWhileOpen);
    EXPECT_EQ(offeredName, QStringLiteral("log.log"));
    EXPECT_EQ(filter, QStringLiteral("Log Файлове (*.log)"));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form.isVisible());
    // The default extension is added to a name without one.
    EXPECT_EQ(ReadFileBytes(dir.filePath(QStringLiteral("run1.log"))), Cp1251::encode(QStringLiteral("Край на процеса\r\n")));

    // The next save starts in the folder of the previous file; a cancelled
    // dialog writes nothing and still puts the window back on top.
    QString startFolder;
    // An empty answer cancels the dialog. The callback only records the folder it opened in.
    FileDialogDriver second(QString(), [&](QFileDialog &dialog) { startFolder = dialog.directory().absolutePath(); });
    form.acSaveLogExecute();
    ASSERT_TRUE(second.answered);
    EXPECT_EQ(startFolder, QDir(dir.path()).absolutePath());
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The cancelled save wrote nothing: run1.log is still the only file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("run1.log")});
}
