#include "MessageBoxes.h"

#include "Errors.h"
#include "OperatorInterface.h"
#include "PrintfFormat.h"

#include <QVariantList>

// Supplies what a message-box dialog is built from: captions, Bulgarian button labels with their
// accelerator marks, and display order. Every box is routed through the operator interface. The
// Show functions only fix the dialog type, Confirm adds the question mark and the Yes/No buttons,
// and ShowErrorsOf turns raised errors into error boxes.
QString MessageBoxCaption(TMsgDlgType type, const QString &applicationTitle)
{
    switch (type) {
    case TMsgDlgType::mtWarning: return QStringLiteral("Предупреждение");
    case TMsgDlgType::mtError: return QStringLiteral("Грешка");
    case TMsgDlgType::mtInformation: return QStringLiteral("Информация");
    case TMsgDlgType::mtConfirmation: return QStringLiteral("Потвърждение");
    case TMsgDlgType::mtCustom: break;
    }
    // mtCustom falls through to the application's title.
    return applicationTitle;
}

QString MessageBoxButtonText(TMsgDlgBtn button)
{
    switch (button) {
    case TMsgDlgBtn::mbYes: return QStringLiteral("&Д") + QLatin1Char('a'); // the second letter is the Latin a
    case TMsgDlgBtn::mbNo: return QStringLiteral("&Не");
    case TMsgDlgBtn::mbOK: return QStringLiteral("OK");
    case TMsgDlgBtn::mbCancel: return QStringLiteral("&Отказ");
    // Cancel and Abort share the word Отказ; the & sits on different letters, so both can be on
    // one box with distinct accelerator keys.
    case TMsgDlgBtn::mbAbort: return QStringLiteral("От&каз");
    case TMsgDlgBtn::mbRetry: return QStringLiteral("О&тново");
    case TMsgDlgBtn::mbIgnore: return QStringLiteral("&Игнориране");
    case TMsgDlgBtn::mbAll: return QStringLiteral("&Всички");
    case TMsgDlgBtn::mbNoToAll: return QStringLiteral("Н&е за вс.");
    case TMsgDlgBtn::mbYesToAll: return QStringLiteral("Д&а за вс.");
    case TMsgDlgBtn::mbHelp: return QStringLiteral("&Помощ");
    case TMsgDlgBtn::mbNone: break;
    }
    // mbNone, or any other value, gives an empty text.
    return {};
}

QList<TMsgDlgBtn> MessageBoxButtonsInOrder(TMsgDlgButtons buttons)
{
    // The display order is fixed by this list, not by the order of the flags: mbOK | mbYes |
    // mbCancel gives Yes, OK, Cancel.
    static const TMsgDlgBtn order[] = {
        TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel,
        TMsgDlgBtn::mbAbort, TMsgDlgBtn::mbRetry, TMsgDlgBtn::mbIgnore, TMsgDlgBtn::mbAll,
        TMsgDlgBtn::mbNoToAll, TMsgDlgBtn::mbYesToAll, TMsgDlgBtn::mbHelp,
    };
    QList<TMsgDlgBtn> result;
    for (TMsgDlgBtn b : order)
        if (buttons.testFlag(b))
            result.append(b);
    return result;
}

QString ConfirmationText(const QString &text)
{
    // "Delete" becomes "Delete?", "Delete?" stays, and an empty text becomes "?".
    return text.endsWith(QLatin1Char('?')) ? text : text + QLatin1Char('?');
}

TMsgDlgBtn ShowMessageBox(IOperatorInterface &ui, const QString &text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    return ui.ShowMessageBox(text, type, buttons);
}

TMsgDlgBtn ShowWarning(IOperatorInterface &ui, const QString &text, TMsgDlgButtons buttons)
{
    return ShowMessageBox(ui, text, TMsgDlgType::mtWarning, buttons);
}

TMsgDlgBtn ShowError(IOperatorInterface &ui, const QString &text, TMsgDlgButtons buttons)
{
    return ShowMessageBox(ui, text, TMsgDlgType::mtError, buttons);
}

TMsgDlgBtn ShowInformation(IOperatorInterface &ui, const QString &text, TMsgDlgButtons buttons)
{
    return ShowMessageBox(ui, text, TMsgDlgType::mtInformation, buttons);
}

TMsgDlgBtn ShowErrorFmt(IOperatorInterface &ui, const QString &format, const QVariantList &args, TMsgDlgButtons buttons)
{
    return ShowError(ui, FormatPrintf(format, args), buttons);
}

bool Confirm(IOperatorInterface &ui, const QString &text, TMsgDlgType type)
{
    // The text passes through ConfirmationText; any result other than mbYes gives false.
    return ui.ShowMessageBox(ConfirmationText(text), type, TMsgDlgBtn::mbYes | TMsgDlgBtn::mbNo) == TMsgDlgBtn::mbYes;
}

void ShowErrorsOf(IOperatorInterface &ui, const std::function<void()> &handler)
{
    // EKCentralError is caught first so its own message is shown; any other std::exception shows
    // its what() text read as UTF-8, and exceptions of other types pass on.
    try {
        handler();
    } catch (const EKCentralError &e) {
        ShowError(ui, e.message());
    } catch (const std::exception &e) {
        ShowError(ui, QString::fromUtf8(e.what()));
    }
}

void CheckProgressPercent(int percent)
{
    // Both ends are allowed: 0 and 100 pass, -1 and 101 throw.
    if (percent < 0 || percent > 100)
        throw ERangeError(QStringLiteral("Стойността на напредъка %1 е извън границите 0..100.").arg(percent));
}
