/*
 * These helpers join actions to the operator. Handlers run with errors turned into error boxes,
 * and buttons follow an action through its changed signal.
 */
#include "ActionHelpers.h"

#include "foundation/Errors.h"
#include "foundation/MessageBoxes.h"

#include <QAction>
#include <QPushButton>

void RunGuarded(IOperatorInterface &ui, const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const EKCentralError &e) {
        ShowError(ui, e.message());
    } catch (const std::exception &e) {
        ShowError(ui, QString::fromUtf8(e.what()));
    }
}

QPushButton *MakeActionButton(QWidget *parent, QAction *action)
{
    auto *button = new QPushButton(action->text(), parent);
    // The first two characters are dropped, e.g. action "acSave" gives button "btnSave".
    button->setObjectName(QStringLiteral("btn") + action->objectName().mid(2));
    button->setEnabled(action->isEnabled());
    button->setToolTip(action->toolTip());
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    // The button is the connection's context, so the lambda stops running once the button is
    // destroyed.
    QObject::connect(action, &QAction::changed, button, [button, action] {
        button->setEnabled(action->isEnabled());
        button->setVisible(action->isVisible());
        button->setToolTip(action->toolTip());
    });
    return button;
}
