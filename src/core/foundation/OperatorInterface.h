#pragma once

#include "MessageBoxes.h"

#include <QString>

// What engines and managers need of the operator: message boxes, the progress
// of long steps and a chance for pending window messages to run. The Qt
// windows and the console front end implement it, so every engine runs (and
// is tested) without a window.
class IOperatorInterface
{
public:
    virtual ~IOperatorInterface() = default;

    // Shows a modal box with `caption`, `text`, the type's icon and `buttons`
    // (already in display order); answers the button that closed it.
    virtual TMsgDlgBtn ShowMessageBox(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons) = 0;

    // Asks a yes/no question whose safe answer is No (a list that would cut
    // the pharmacies' data): true only for Yes. The windows make No the
    // default button; the console answers Yes only when told to force.
    virtual bool ConfirmRisky(const QString &text)
    {
        return ShowMessageBox(text, TMsgDlgType::mtWarning, TMsgDlgButtons(TMsgDlgBtn::mbYes) | TMsgDlgBtn::mbNo) ==
               TMsgDlgBtn::mbYes;
    }

    // Long steps: a text, a gauge from 0 to 100, and the window disabled meanwhile.
    virtual void BeginProgress(const QString &text) = 0;
    virtual void SetProgress(int percent) = 0;
    virtual void EndProgress() = 0;
    virtual void ShowStatus(const QString &text) = 0;

    // Lets pending window messages run between steps and records.
    virtual void ProcessMessages() = 0;
};

// Raises ERangeError unless 0 <= percent <= 100; shared by every implementation.
void CheckProgressPercent(int percent);
