/*
 * Shows a modal Qt message box for one of the program's dialog types and button sets, and turns
 * the user's choice back into a TMsgDlgBtn. IconOf and RoleOf translate the type and each button
 * into Qt's icon and button role. ShowQtMessageBox builds the box and adds the buttons in the
 * order MessageBoxButtonsInOrder gives, remembering which push button stands for which TMsgDlgBtn.
 * After exec it looks up the clicked button, or falls back to a cancelling button when none was
 * clicked. ConfirmRiskyQt wraps it as a yes/no warning.
 */
#include "QtMessageBox.h"

#include "FrontWindow.h"
#include "foundation/ApplicationTitle.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <map>

namespace {

// Only the four listed types get an icon; mtCustom, and any value outside the switch, get NoIcon.
QMessageBox::Icon IconOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning: return QMessageBox::Warning;
    case TMsgDlgType::mtError: return QMessageBox::Critical;
    case TMsgDlgType::mtInformation: return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation: return QMessageBox::Question;
    case TMsgDlgType::mtCustom: break;
    }
    return QMessageBox::NoIcon;
}

// The role decides where Qt's button box places each button. Yes, YesToAll and All share YesRole,
// and any button not listed, such as Retry or Ignore, gets ActionRole.
QMessageBox::ButtonRole RoleOf(TMsgDlgBtn button)
{
    switch (button) {
    case TMsgDlgBtn::mbYes:
    case TMsgDlgBtn::mbYesToAll:
    case TMsgDlgBtn::mbAll: return QMessageBox::YesRole;
    case TMsgDlgBtn::mbNo:
    case TMsgDlgBtn::mbNoToAll: return QMessageBox::NoRole;
    case TMsgDlgBtn::mbOK: return QMessageBox::AcceptRole;
    case TMsgDlgBtn::mbCancel:
    case TMsgDlgBtn::mbAbort: return QMessageBox::RejectRole;
    case TMsgDlgBtn::mbHelp: return QMessageBox::HelpRole;
    default: return QMessageBox::ActionRole;
    }
}

} // namespace

TMsgDlgBtn ShowQtMessageBox(QWidget *parent, const QString &text, TMsgDlgType type, TMsgDlgButtons buttons,
                            TMsgDlgBtn defaultButton)
{
    // In front of the window the operator sees, whichever window raised it.
    QWidget *front = FrontWindow(parent);
    QMessageBox box(front);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setIcon(IconOf(type));
    box.setText(text);
    box.setWindowTitle(MessageBoxCaption(type, ApplicationTitle()));
    box.setWindowIcon(QApplication::windowIcon());
    // The modality first: QMessageBox sets it by giving the box a new parent, which resets its frame.
    box.setWindowModality(Qt::ApplicationModal);
    // CustomizeWindowHint limits the frame to the hints listed, so the box gets a title, a system
    // menu and a close button and nothing else.
    Qt::WindowFlags frame = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (front && StaysInFront(*front))
        frame |= Qt::WindowStaysOnTopHint; // also where a window manager does not lift it with its window
    box.setWindowFlags(frame);

    // Maps each added push button back to the program's button, so the clicked QAbstractButton can
    // be translated after exec.
    std::map<QAbstractButton *, TMsgDlgBtn> results;
    // An empty button set is replaced by OK alone, so the box is never shown without a button.
    const QList<TMsgDlgBtn> order = MessageBoxButtonsInOrder(buttons ? buttons : TMsgDlgButtons(TMsgDlgBtn::mbOK));
    for (TMsgDlgBtn button : order) {
        QPushButton *push = box.addButton(MessageBoxButtonText(button), RoleOf(button));
        results[push] = button;
        // The first button added becomes the default; a later button equal to defaultButton takes
        // it over. With the header's default of mbNone, the first button normally stays the
        // default.
        if (results.size() == 1 || button == defaultButton)
            box.setDefaultButton(push);
    }
    box.exec();
    // The box was closed by the frame or Escape when the clicked button is null or not one of
    // ours; find then returns end and the fallbacks below choose the answer.
    const auto found = results.find(box.clickedButton());
    if (found != results.end())
        return found->second;
    // Closed by the frame or Escape: the cancelling button, else the last one.
    for (TMsgDlgBtn b : {TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbAbort, TMsgDlgBtn::mbOK})
        if (buttons.testFlag(b))
            return b;
    // For example, with the buttons Yes|All no cancelling flag is set, so the last button in
    // display order is returned.
    return order.isEmpty() ? TMsgDlgBtn::mbNone : order.last();
}

// Because No is the default button, Enter does not confirm. Closing the box without a click also
// answers No, because mbNo is the first fallback that is set, so the result is false.
bool ConfirmRiskyQt(QWidget *parent, const QString &text)
{
    return ShowQtMessageBox(parent, text, TMsgDlgType::mtWarning, TMsgDlgButtons(TMsgDlgBtn::mbYes) | TMsgDlgBtn::mbNo,
                            TMsgDlgBtn::mbNo) == TMsgDlgBtn::mbYes;
}
