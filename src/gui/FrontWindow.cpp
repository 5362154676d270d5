#include "FrontWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace {

// Records the order in which the program's windows were shown or activated,
// the order in which a window manager raises them.
class TWindowOrder : public QObject
{
public:
    static TWindowOrder &Instance()
    {
        static TWindowOrder *order = new TWindowOrder(QCoreApplication::instance()); // lives as long as the application
        return *order;
    }

    // The windows, the one shown or activated last at the end.
    const QList<QPointer<QWidget>> &Windows()
    {
        m_windows.removeAll(nullptr);
        return m_windows;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::WindowActivate) && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow()) {
                m_windows.removeAll(widget);
                m_windows.append(widget);
            }
        }
        return false;
    }

private:
    explicit TWindowOrder(QObject *application) : QObject(application) { application->installEventFilter(this); }

    QList<QPointer<QWidget>> m_windows;
};

// Starts the record with the application, before any window shows.
void StartWindowOrder()
{
    TWindowOrder::Instance();
}
Q_COREAPP_STARTUP_FUNCTION(StartWindowOrder)

bool IsFrontCandidate(const QWidget &window)
{
    if (!window.isWindow() || !window.isVisible() || window.isMinimized())
        return false;
    switch (window.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
        return true;
    default:
        return false; // popups, tool tips, splash screens and the desktop never take a box
    }
}

} // namespace

bool StaysInFront(const QWidget &window)
{
    for (const QWidget *w = &window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return true;
    return false;
}

QWidget *FrontWindow(QWidget *fallback)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return fallback;
    QWidget *front = nullptr;
    QWidget *frontOnTop = nullptr;
    // Shown before the record started, or never activated: behind the recorded ones.
    QList<QWidget *> windows;
    const QList<QPointer<QWidget>> &recorded = TWindowOrder::Instance().Windows();
    for (QWidget *window : QApplication::topLevelWidgets())
        if (!recorded.contains(window))
            windows.append(window);
    for (const QPointer<QWidget> &window : recorded)
        windows.append(window.data());
    for (QWidget *window : std::as_const(windows)) {
        if (!IsFrontCandidate(*window))
            continue;
        front = window;
        if (StaysInFront(*window))
            frontOnTop = window;
    }
    if (frontOnTop)
        return frontOnTop;
    return front ? front : fallback;
}
