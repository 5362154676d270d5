#pragma once

#include "WindowStacking.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <functional>

// Lets events run until `done` holds or `ms` pass; answers `done()`.
inline bool WaitFor(const std::function<bool()> &done, int ms = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return done();
}

// Saves the whole screen, window frames included, as
// $KC_SCREENSHOT_DIR/`name` when that variable is set (the project's
// screenshots are taken so).
inline void PhotographScreen(const QString &name)
{
    const QByteArray folder = qgetenv("KC_SCREENSHOT_DIR");
    if (folder.isEmpty() || name.isEmpty())
        return;
    for (int i = 0; i < 5; ++i) // every window painted
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(QString::fromLocal8Bit(folder)).filePath(name));
}

// Watches for the modal box or dialog that a step opens. Once the window
// manager manages it and has had a moment to stack it, it records which of
// the program's visible windows stand above and below it in the manager's
// stacking order, runs `atBox`, photographs the screen at the first box into
// $KC_SCREENSHOT_DIR/`screenshot` when that variable is set, and closes it
// (a box with its default button, a dialog by rejecting it).
class FrontBoxWatcher
{
public:
    struct Seen
    {
        QString title;
        QString text;      // of a message box
        QStringList above; // titles of the program's visible windows above it
        QStringList below;
    };

    explicit FrontBoxWatcher(QString screenshot = {}) : m_screenshot(std::move(screenshot))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(20);
    }

    QList<Seen> seen;
    std::function<void()> atBox;

private:
    void Poll()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || m_stacking.Position(*dialog) < 0) {
            m_managed.invalidate();
            return;
        }
        if (!m_managed.isValid())
            m_managed.start();
        if (m_managed.elapsed() < 500)
            return; // the manager may still be placing it
        m_managed.invalidate();
        Record(*dialog);
        if (atBox)
            atBox();
        PhotographScreen(m_screenshot);
        m_screenshot.clear();
        if (auto *box = qobject_cast<QMessageBox *>(dialog); box && box->defaultButton())
            box->defaultButton()->click();
        else
            dialog->reject();
    }

    void Record(QDialog &dialog)
    {
        Seen s{dialog.windowTitle(), {}, {}, {}};
        if (auto *box = qobject_cast<QMessageBox *>(&dialog))
            s.text = box->text();
        const int position = m_stacking.Position(dialog);
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window == &dialog || !window->isVisible() || window->windowType() == Qt::Popup
                || window->windowType() == Qt::ToolTip || window->windowType() == Qt::Desktop)
                continue;
            const int other = m_stacking.Position(*window);
            if (other < 0)
                continue;
            (other > position ? s.above : s.below) << window->windowTitle();
        }
        seen.append(s);
    }

    QString m_screenshot;
    WindowStacking m_stacking;
    QElapsedTimer m_managed;
    QTimer m_timer;
};
