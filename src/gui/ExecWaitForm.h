#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// A small window shown while one long step runs. While it exists every other
// window of the program is disabled; freeing it enables them again and
// reactivates the window that was active before. It is no Qt child of its
// owner (a disabled parent would disable it too): the caller creates it for
// the step and frees it right after.
class TExecWaitForm : public QWidget
{
    Q_OBJECT
public:
    // `owner` is the window it is centred on (the desktop when null).
    explicit TExecWaitForm(QWidget *owner = nullptr);
    ~TExecWaitForm() override;

    void SetMessage(const QString &text);
    QString Message() const;

    // With the cancel button the window has a dialog frame and a plain
    // message panel; without it no frame and a raised message panel.
    void SetShowCancel(bool show);
    bool ShowCancel() const { return m_showCancel; }
    void SetShowProgress(bool show);
    bool ShowProgress() const { return m_showProgress; }
    // The progress bar's percentage, 0..100.
    void SetProgress(int percent);

    // Set once the operator pressed the cancel button.
    bool Cancelled() const { return m_cancelled; }

signals:
    // The operator pressed "&Cancel waiting".
    void OnCancel();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void DisableOtherWindows();
    void ApplyFrameAndHeight();

    QLabel *panMessage;
    QWidget *panProgressBar;
    QProgressBar *pbProgress;
    QWidget *panButton;
    QPushButton *btnCancel;

    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_previousActive;
    QList<QPointer<QWidget>> m_disabledWindows;
    bool m_showCancel = true;
    bool m_showProgress = false;
    bool m_cancelled = false;
};
