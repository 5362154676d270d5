#pragma once

#include "foundation/MessageBoxes.h"

class QWidget;

// The system's message box as a Qt dialog: the type's icon and caption, the
// Bulgarian button texts, a fixed frame, modal, in front of the program's
// front window (FrontWindow.h; `parent` when no window of the program
// shows); the default button is the first one unless `defaultButton` names
// another. Answers the button chosen.
TMsgDlgBtn ShowQtMessageBox(QWidget *parent, const QString &text, TMsgDlgType type, TMsgDlgButtons buttons,
                            TMsgDlgBtn defaultButton = TMsgDlgBtn::mbNone);

// A yes/no warning whose default button is No; true for Yes.
bool ConfirmRiskyQt(QWidget *parent, const QString &text);
