#pragma once

#include <functional>

class IOperatorInterface;
class QAction;
class QPushButton;
class QWidget;

// Runs an action handler; an error it raises is shown in an error box
// through `ui` and the program goes on.
void RunGuarded(IOperatorInterface &ui, const std::function<void()> &handler);

// A button named "btn" + the action's name without its "ac", with the
// action's text and tooltip, that triggers the action and follows its
// enabled and visible state.
QPushButton *MakeActionButton(QWidget *parent, QAction *action);
