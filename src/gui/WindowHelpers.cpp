#include "WindowHelpers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void ChangeWindowFlags(QWidget &window, Qt::WindowFlags flags)
{
    if (window.windowFlags() == flags)
        return;
    const bool visible = window.isVisible();
    window.setWindowFlags(flags);
    if (visible && !window.isVisible())
        window.show();
}

void CentreOnDesktop(QWidget &window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

void CentreOnWindow(QWidget &window, const QWidget *owner)
{
    if (!owner) {
        CentreOnDesktop(window);
        return;
    }
    const QWidget *ownerWindow = owner->window();
    window.move(ownerWindow->frameGeometry().center() - window.rect().center());
}
