#pragma once

#include "foundation/ProgressInfo.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QProgressBar;

// The window that owns a two-level progress window and is told whenever it
// closes (the history manager window then reads its lists again).
class IProgressInfoHistoryWindow
{
public:
    virtual ~IProgressInfoHistoryWindow() = default;
    virtual void ProgressInfoClosed() = 0;
};

// The two-level progress of the history operations: a main step and a
// sub-step, each with its label and bar, over a read-only log. The history
// manager window creates it with itself as Qt parent (so it stays usable
// while that window is modal), sets itself as HistoryWindow, and frees it.
class TProgressInfoForm : public QWidget, public IProgressInfo
{
    Q_OBJECT
public:
    explicit TProgressInfoForm(QWidget *parent = nullptr);

    IProgressInfoHistoryWindow *HistoryWindow() const { return m_historyWindow; }
    void SetHistoryWindow(IProgressInfoHistoryWindow *window) { m_historyWindow = window; }

    // IProgressInfo
    void AddLog(const QString &text) override;
    void SetMainProgress(const QString &text, int position, int max) override;
    void SetSubProgress(const QString &text, int position, int max) override;
    void ClearLog() override;

    // The log's lines as they stand.
    QStringList Lines() const;

    // Closes the window; also a hidden window tells its history window, which
    // Qt's close() leaves untold once the window has been shown.
    void Close();

protected:
    // Every close, also of a hidden window, tells the history window.
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *lblMainProcessInfo;
    QProgressBar *pbMainProcessInfo;
    QLabel *lblSubProcessInfo;
    QProgressBar *pbSubProcessInfo;
    QPlainTextEdit *memLog;
    void TellHistoryWindow();

    IProgressInfoHistoryWindow *m_historyWindow = nullptr;
};
