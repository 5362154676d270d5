#pragma once

#include "foundation/ProcessLog.h"

#include <QWidget>

class QFileDialog;
class QPushButton;
class QTextEdit;

// The log of an apply run: a stay-on-top window without title-bar buttons
// that only its own "&Затвори" closes (which also empties the log); "Запиши"
// saves the log as a text file. The main window creates it hidden, owns it
// for the whole run and shows it for every apply run. It has no Qt parent:
// a Qt child window is disabled with its parent, and this one stays usable
// while the main window is disabled during a run.
class TNZOKUpdateProcessForm : public QWidget, public IProcessLog
{
    Q_OBJECT
public:
    TNZOKUpdateProcessForm();

    // IProcessLog: appends a line, shows it at once.
    void AddLine(const QString &text) override;

    // The log's lines as they stand.
    QStringList Lines() const;

    // The main window hides "Запиши" before a run and disables "&Затвори"
    // while it lasts.
    void SetSaveButtonVisible(bool visible);
    void SetCloseButtonEnabled(bool enabled);

    // acSaveLog: asks for a file name (offering "log.log") and saves the log.
    void acSaveLogExecute();
    // Writes the log to `fileName`, replacing a file of that name (also a
    // read-only one); on failure shows the error box. True when saved.
    bool SaveLogToFile(const QString &fileName);
    // acClose: empties the log and closes the window.
    void acCloseExecute();

protected:
    // Only the window's own button closes it; any other request (the frame,
    // Alt+F4, close()) is refused. hide() still hides it.
    void closeEvent(QCloseEvent *event) override;

private:
    QTextEdit *reLog;
    QPushButton *btnSaveLog;
    QPushButton *btnClose;
    QFileDialog *sdSaveLog;
    QString m_lastSavedFile;
    bool m_closingByButton = false;
};
