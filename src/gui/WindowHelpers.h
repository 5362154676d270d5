#pragma once

#include <QString>
#include <Qt>

#include <functional>

class IOperatorInterface;
class QAction;
class QObject;
class QPushButton;
class QWidget;

// Frame and placement of the secondary windows.

// Gives `window` the frame `flags`; a window that was showing shows again
// (Qt hides a window whose frame changes).
void ChangeWindowFlags(QWidget &window, Qt::WindowFlags flags);

// Moves `window` to the middle of the primary screen's work area.
void CentreOnDesktop(QWidget &window);

// Moves `window` to the middle of `owner`, or of the desktop without one.
void CentreOnWindow(QWidget &window, const QWidget *owner);

// A push button of `parent` that triggers `action`, named "btn" + the action's
// name without its "ac", with the action's caption, hint and state.
QPushButton *MakeActionButton(QWidget *parent, QAction *action);

// An action of `owner` named `name` with `caption` whose trigger runs
// `handler`; an error it raises ends in an error box through `ui`. Without a
// handler the action has no behaviour: it is disabled with a tooltip saying so.
QAction *MakeGuardedAction(QObject *owner, IOperatorInterface &ui, const QString &name, const QString &caption,
                           std::function<void()> handler);
