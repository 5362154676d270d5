/*
 * Helpers shared by the secondary windows: placing a window over the desktop or its owner,
 * changing its frame without losing it from view, and tying push buttons to guarded actions. An
 * action built by MakeGuardedAction routes its handler's errors to the operator interface, and
 * MakeActionButton mirrors such an action on a button.
 */
#include "WindowHelpers.h"

#include "foundation/OperatorInterface.h"

#include <QAction>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

void ChangeWindowFlags(QWidget &window, Qt::WindowFlags flags)
{
    // Equal flags return early, so no needless hide and show happens.
    if (window.windowFlags() == flags)
        return;
    const bool visible = window.isVisible();
    window.setWindowFlags(flags);
    // Shows the window again only when the flag change hid a window that was visible before.
    if (visible && !window.isVisible())
        window.show();
}

void CentreOnDesktop(QWidget &window)
{
    // Without a primary screen the window keeps its place.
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
    // The owner's top-level frame is the reference, and subtracting the window's own centre gives
    // its top-left: a frame centre of (500,400) and a 200×100 window move it to (401,351).
    window.move(ownerWindow->frameGeometry().center() - window.rect().center());
}

QPushButton *MakeActionButton(QWidget *parent, QAction *action)
{
    auto *button = new QPushButton(action->text(), parent);
    // Drops the first two characters, so "acSendSQLCmd" gives "btnSendSQLCmd".
    button->setObjectName(QStringLiteral("btn") + action->objectName().mid(2));
    button->setEnabled(action->isEnabled());
    button->setToolTip(action->toolTip());
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    // Later changes of the action copy onto the button; the action's visibility reaches the button
    // only from the first change on.
    QObject::connect(action, &QAction::changed, button, [button, action] {
        button->setEnabled(action->isEnabled());
        button->setVisible(action->isVisible());
        button->setToolTip(action->toolTip());
    });
    return button;
}

QAction *MakeGuardedAction(QObject *owner, IOperatorInterface &ui, const QString &name, const QString &caption,
                           std::function<void()> handler)
{
    auto *action = new QAction(caption, owner);
    action->setObjectName(name);
    if (handler) {
        // The handler is copied into the slot while ui is held by reference, so ui must live as
        // long as the action.
        QObject::connect(action, &QAction::triggered, owner, [&ui, handler] { ShowErrorsOf(ui, handler); });
    } else {
        action->setEnabled(false);
        action->setToolTip(QStringLiteral("Тази възможност не е налична."));
    }
    return action;
}
