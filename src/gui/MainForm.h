#pragma once

#include "foundation/OperatorInterface.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QPushButton;
class QTableView;
class QStandardItemModel;
class QWidget;
class TDMBase;
class TGaugeStatusBar;
class TOptions;

// The main window: connects to the central database at creation, shows the
// update file list with the source and apply buttons, and serves as the
// operator interface of the engines it starts (boxes, progress, status).
class TMainForm : public QMainWindow, public IOperatorInterface
{
    Q_OBJECT
public:
    explicit TMainForm(const TOptions *options, QWidget *parent = nullptr);
    ~TMainForm() override;

    // False when the connection failed: the error was shown and the program must end.
    bool StartedUp() const { return m_startedUp; }
    TDMBase *DB() const { return m_db.get(); }

    // IOperatorInterface
    TMsgDlgBtn ShowMessageBox(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons) override;
    void BeginProgress(const QString &text) override;
    void SetProgress(int percent) override;
    void EndProgress() override;
    void ShowStatus(const QString &text) override;
    void ProcessMessages() override;

    TGaugeStatusBar *StatusBar() const { return m_statusBar; }

private:
    void CreateLayout();
    QAction *MakeAction(const QString &name, const QString &caption, void (TMainForm::*handler)());
    QPushButton *MakeButton(QWidget *parent, QAction *action);
    // Runs an action handler; an error it raises is shown and the program goes on.
    void Guarded(const std::function<void()> &handler);

    const TOptions *m_options;
    std::unique_ptr<TDMBase> m_db;
    bool m_startedUp = false;

    QWidget *panRight = nullptr;
    QTableView *dgrFileList = nullptr;
    QStandardItemModel *m_fileListModel = nullptr;
    TGaugeStatusBar *m_statusBar = nullptr;

    QAction *acSQLEditor = nullptr;
    QAction *acBrowseFolder = nullptr;
    QAction *acFromFloppy = nullptr;
    QAction *acFromHDD = nullptr;
    QAction *acFromInternet = nullptr;
    QAction *acApply = nullptr;
    QAction *acNZOKHistory = nullptr;
};
