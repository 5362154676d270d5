/*
 * Checks the wait window TExecWaitForm as the operator meets it. Its height, frame and visible
 * panels follow the cancel and progress switches, and its panels stack top to bottom. While it is
 * shown, every other shown window is disabled, and they are re-enabled with the owner reactivated
 * when it is destroyed. A message box of the disabled owner can still be answered, the cancel
 * button sets Cancelled and emits OnCancel once, and the window is centred on its owner. Child
 * looks panels up by object name and is dereferenced directly, so a renamed panel fails with a
 * null pointer.
 */
#include "ExecWaitForm.h"
#include "ModalBoxWatcher.h"
#include "QtMessageBox.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

QWidget *Child(const TExecWaitForm &form, const char *name)
{
    return form.findChild<QWidget *>(QString::fromLatin1(name));
}

} // namespace

TEST(ExecWaitForm, FrameAndHeightFollowTheFlags)
{
    // The heights follow the panels later shown to measure 70, 20 and 29 pixels. The message alone
    // gives 70, plus progress gives 90, plus the button panel gives 99, and all three give 119.
    const struct
    {
        bool cancel, progress;
        int height;
    } cases[] = {
        {false, false, 70},
        {false, true, 90},
        {true, false, 99},
        {true, true, 119},
    };
    for (const auto &c : cases) {
        // Each case runs with and without a stay-on-top hint set by the caller, proving that
        // switching the frameless flag keeps the caller's other flags.
        for (bool onTop : {false, true}) {
            TExecWaitForm form;
            if (onTop)
                form.setWindowFlag(Qt::WindowStaysOnTopHint);
            form.SetShowCancel(c.cancel);
            form.SetShowProgress(c.progress);
            form.show();
            const QString which = QStringLiteral("cancel %1 progress %2").arg(c.cancel).arg(c.progress);
            EXPECT_EQ(form.height(), c.height) << which.toStdString();
            // The window is frameless exactly when it has no cancel button, and it never shows a
            // close button.
            EXPECT_EQ(form.windowFlags().testFlag(Qt::FramelessWindowHint), !c.cancel) << which.toStdString();
            EXPECT_EQ(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
            EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
            EXPECT_EQ(Child(form, "panButton")->isVisible(), c.cancel);
            EXPECT_EQ(Child(form, "panProgressBar")->isVisible(), c.progress);
            const auto *message = static_cast<QLabel *>(Child(form, "panMessage"));
            // The message label draws its own panel frame only when the window itself has no
            // frame.
            EXPECT_EQ(message->frameShape(), c.cancel ? QFrame::NoFrame : QFrame::Panel);
            EXPECT_EQ(message->height(), 70);
            EXPECT_TRUE(form.isVisible());
        }
    }
}

TEST(ExecWaitForm, StartsWithoutProgressAndArrangesItsPanels)
{
    TExecWaitForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Executing..."));
    EXPECT_FALSE(form.ShowProgress());
    form.SetShowProgress(true);
    form.SetShowCancel(true);
    form.SetMessage(QStringLiteral("Моля, изчакайте..."));
    form.SetProgress(40);
    form.show();
    EXPECT_EQ(static_cast<QLabel *>(Child(form, "panMessage"))->text(), QStringLiteral("Моля, изчакайте..."));
    EXPECT_EQ(Child(form, "panProgressBar")->height(), 20);
    EXPECT_EQ(Child(form, "panButton")->height(), 29);
    // Message on top, progress above the button panel at the bottom.
    EXPECT_EQ(Child(form, "panMessage")->geometry().bottom() + 1, Child(form, "panProgressBar")->geometry().top());
    EXPECT_EQ(Child(form, "panProgressBar")->geometry().bottom() + 1, Child(form, "panButton")->geometry().top());
    // The button panel ends on the window's last row, so nothing lies below it.
    EXPECT_EQ(Child(form, "panButton")->geometry().bottom() + 1, form.height());
    const auto *bar = form.findChild<QProgressBar *>(QStringLiteral("pbProgress"));
    EXPECT_EQ(bar->value(), 40);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_TRUE(bar->isTextVisible());
}

// Windows shown when the form appears are disabled. A hidden window and one already disabled are
// left as they are. A window destroyed while the form lives must not be touched when the form
// goes.
TEST(ExecWaitForm, DisablesTheOtherWindowsWhileItLives)
{
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("owner"));
    owner.show();
    QWidget second;
    second.show();
    QWidget alreadyDisabled;
    alreadyDisabled.show();
    alreadyDisabled.setEnabled(false);
    QWidget hidden;
    auto goneMeanwhile = std::make_unique<QWidget>();
    goneMeanwhile->show();
    owner.activateWindow();
    QApplication::processEvents();

    {
        TExecWaitForm wait(&owner);
        wait.SetShowCancel(true);
        wait.show();
        EXPECT_FALSE(owner.isEnabled());
        EXPECT_FALSE(second.isEnabled());
        EXPECT_FALSE(goneMeanwhile->isEnabled());
        EXPECT_TRUE(hidden.isEnabled()); // not showing, left alone
        // The wait window itself stays usable.
        EXPECT_TRUE(wait.isEnabled());
        EXPECT_TRUE(wait.findChild<QPushButton *>(QStringLiteral("btnCancel"))->isEnabled());
        // Deleted while disabled; the restore at the end of the block must skip it.
        goneMeanwhile.reset();
        // Activated last, yet activation returns to the owner once the form goes.
        second.activateWindow();
    }
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_TRUE(second.isEnabled());
    EXPECT_FALSE(alreadyDisabled.isEnabled()); // was disabled before, stays so
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &owner);
}

TEST(ExecWaitForm, ABoxOfTheDisabledOwnerCanStillBeAnswered)
{
    // A listing shows its warning while the wait window is open.
    QWidget owner;
    owner.show();
    TExecWaitForm wait(&owner);
    wait.SetShowCancel(false);
    wait.SetMessage(QStringLiteral("Моля, изчакайте..."));
    wait.show();
    ModalBoxWatcher watcher;
    // The box has the disabled owner as parent, yet it still returns the answer. The watcher
    // records one box with the warning caption, and the owner stays disabled for as long as the
    // wait window lives.
    EXPECT_EQ(ShowQtMessageBox(&owner, QStringLiteral("Съществуват 1 неприключени системни заявки."), TMsgDlgType::mtWarning,
                               TMsgDlgBtn::mbOK),
              TMsgDlgBtn::mbOK);
    ASSERT_EQ(watcher.seen.size(), 1);
    EXPECT_EQ(watcher.seen[0].caption, QStringLiteral("Предупреждение"));
    EXPECT_FALSE(owner.isEnabled());
}

TEST(ExecWaitForm, CancelButtonSetsCancelledAndFiresOnCancel)
{
    TExecWaitForm form;
    form.SetShowCancel(true);
    form.show();
    QSignalSpy cancel(&form, &TExecWaitForm::OnCancel);
    EXPECT_FALSE(form.Cancelled());
    auto *button = form.findChild<QPushButton *>(QStringLiteral("btnCancel"));
    EXPECT_EQ(button->text(), QStringLiteral("&Cancel waiting"));
    // A single click must set Cancelled and emit OnCancel exactly once.
    button->click();
    EXPECT_TRUE(form.Cancelled());
    EXPECT_EQ(cancel.count(), 1);
}

TEST(ExecWaitForm, CentredOnItsOwner)
{
    QWidget owner;
    owner.setGeometry(100, 100, 700, 500);
    owner.show();
    TExecWaitForm form(&owner);
    form.SetShowCancel(false);
    form.show();
    // The distance between the form's centre and the owner's frame centre may be 2 pixels at most,
    // which allows for rounding.
    const QPoint offset = form.geometry().center() - owner.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2);
}
