#pragma once

#include <QFlags>
#include <QList>
#include <QVariant>
#include <QString>

#include <functional>

class IOperatorInterface;

// The dialog types of the system's message boxes.
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// The standard buttons of a message box; the result of a box is one of them.
enum class TMsgDlgBtn : unsigned {
    mbNone = 0,
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
    mbHelp = 1u << 10,
};
Q_DECLARE_FLAGS(TMsgDlgButtons, TMsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMsgDlgButtons)

// Window caption of a box of `type`; the custom type keeps the application's title.
QString MessageBoxCaption(TMsgDlgType type, const QString &applicationTitle);

// The Bulgarian text shown on `button` ("&Дa" with a Latin "a", "&Не", ...).
QString MessageBoxButtonText(TMsgDlgBtn button);

// The buttons of `buttons` in the order a dialog shows them.
QList<TMsgDlgBtn> MessageBoxButtonsInOrder(TMsgDlgButtons buttons);

// The text `Confirm` shows: a "?" is appended unless the text already ends with one.
QString ConfirmationText(const QString &text);

// The system's message boxes; all of them go through the operator interface.
TMsgDlgBtn ShowMessageBox(IOperatorInterface &ui, const QString &text, TMsgDlgType type,
                          TMsgDlgButtons buttons = TMsgDlgBtn::mbOK);
TMsgDlgBtn ShowWarning(IOperatorInterface &ui, const QString &text, TMsgDlgButtons buttons = TMsgDlgBtn::mbOK);
TMsgDlgBtn ShowError(IOperatorInterface &ui, const QString &text, TMsgDlgButtons buttons = TMsgDlgBtn::mbOK);
TMsgDlgBtn ShowInformation(IOperatorInterface &ui, const QString &text, TMsgDlgButtons buttons = TMsgDlgBtn::mbOK);

// Formats `format` the printf way ("%s" takes a text, "%d" an integer, "%%" a
// percent sign) and shows the result as an error.
TMsgDlgBtn ShowErrorFmt(IOperatorInterface &ui, const QString &format, const QVariantList &args,
                        TMsgDlgButtons buttons = TMsgDlgBtn::mbOK);

// Asks a yes/no question; true when the operator chose Yes.
bool Confirm(IOperatorInterface &ui, const QString &text, TMsgDlgType type = TMsgDlgType::mtConfirmation);

// Runs an action handler; an error it raises is shown in an error box instead
// of passing on (the default error handling of the windows).
void ShowErrorsOf(IOperatorInterface &ui, const std::function<void()> &handler);
