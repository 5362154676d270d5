#pragma once

#include "foundation/OperatorInterface.h"

class QWidget;

// The operator interface of a secondary window: its boxes stand over the
// window; the status text and a long step with its percentage show after the
// window's caption, and during the step the window is disabled under a wait
// cursor.
class TWindowOperator : public IOperatorInterface
{
public:
    explicit TWindowOperator(QWidget &window) : m_window(window) {}

    TMsgDlgBtn ShowMessageBox(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons) override;
    bool ConfirmRisky(const QString &text) override;
    void BeginProgress(const QString &text) override;
    void SetProgress(int percent) override;
    void EndProgress() override;
    void ShowStatus(const QString &text) override;
    void ProcessMessages() override;

private:
    // Shows `suffix` after the window's own caption; empty shows the caption alone.
    void ShowCaption(const QString &suffix);

    QWidget &m_window;
    QString m_caption; // the window's own caption while a suffix shows
    bool m_captionSaved = false;
    QString m_stepText;
    bool m_inProgress = false;
};
