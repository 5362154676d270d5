/*
 * Checks FrontWindow, which picks the window the operator sees in front. Stay-on-top windows win
 * over ordinary ones, among stay-on-top windows the one shown last wins, and a window owned by a
 * stay-on-top window counts as in front. When nothing is shown, the given fallback is returned.
 * The second test checks that ShowQtMessageBox parents its box to that front window rather than to
 * the window passed in, and sets stay-on-top on the box exactly when the front window has it.
 */
#include "FrontWindow.h"
#include "QtMessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

// Windows shown in a given order: "main" an ordinary window, "process" and
// "download" stay on top, "child" an ordinary window of "process".
struct FrontCase
{
    const char *name;
    QList<const char *> shown; // in this order
    const char *front;         // null: the fallback
};

} // namespace

TEST(FrontWindow, IsTheWindowShownLastStayOnTopWindowsFirst)
{
    const FrontCase cases[] = {
        {"nothing shows", {}, nullptr},
        {"the main window alone", {"main"}, "main"},
        {"a stay-on-top window above the main window shown after it", {"process", "main"}, "process"},
        {"of two stay-on-top windows the one shown last", {"process", "download", "main"}, "download"},
        {"again the other", {"download", "process"}, "process"},
        {"a window belonging to a stay-on-top window", {"process", "child", "main"}, "child"},
    };
    for (const FrontCase &c : cases) {
        // Fresh windows for every case, so visibility and showing order never carry over between
        // cases.
        std::map<std::string, std::unique_ptr<QWidget>> windows;
        windows["main"] = std::make_unique<QWidget>();
        windows["process"] = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
        windows["download"] = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
        // A separate top-level window owned by "process", without a stay-on-top hint of its own.
        windows["child"] = std::make_unique<QWidget>(windows["process"].get(), Qt::Window);
        for (auto &[name, window] : windows)
            window->setWindowTitle(QString::fromStdString(name));
        for (const char *name : c.shown)
            windows[name]->show();
        // Never shown, so it can only come back as the result when no window shows.
        QWidget fallback;
        QWidget *front = FrontWindow(&fallback);
        EXPECT_EQ(front, c.front ? windows[c.front].get() : &fallback)
            << c.name << ": " << (front ? front->windowTitle().toStdString() : "none");
        // Deleting "process" deletes its child widget as well, so "child" is erased first to keep
        // its unique_ptr from deleting it a second time.
        windows.erase("child"); // before its parent
    }
}

// A box stands over the front window, whichever window raised it, and stays
// on top with a stay-on-top front window; with no window shown over the given one.
TEST(FrontWindow, ABoxTakesTheFrontWindowAsItsParent)
{
    QWidget main;
    QWidget process(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    const struct
    {
        const char *name;
        bool processShown;
        QWidget *expected;
        bool onTop;
    } cases[] = {{"process window shows", true, &process, true}, {"main window alone", false, &main, false}};
    for (const auto &c : cases) {
        main.show();
        // "main" is shown in both cases, while "process" is shown in the first and hidden again
        // for the second.
        process.setVisible(c.processShown);
        QWidget *parent = nullptr;
        bool onTop = false;
        int boxes = 0;
        QTimer answer;
        // Polls every 10 ms for the active message box. It records the box's parent and
        // stay-on-top flag, then clicks the default button so ShowQtMessageBox returns.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Ticks before the box appears do nothing.
            if (!box || !box->isVisible())
                return;
            ++boxes;
            parent = box->parentWidget();
            onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            box->defaultButton()->click();
        });
        answer.start(10);
        ShowQtMessageBox(&main, QStringLiteral("текст"), TMsgDlgType::mtWarning, TMsgDlgBtn::mbOK);
        // Exactly one box must have been seen and answered.
        ASSERT_EQ(boxes, 1) << c.name;
        EXPECT_EQ(parent, c.expected) << c.name;
        EXPECT_EQ(onTop, c.onTop) << c.name;
    }
}
