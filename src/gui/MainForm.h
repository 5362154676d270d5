#pragma once

#include "foundation/OperatorInterface.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QPushButton;
class QTableView;
class QWidget;
class TDMBase;
class TFileDownloadProgressForm;
class TGaugeStatusBar;
class TNZOKFilesManager;
class TNZOKUpdateProcessForm;
class TOptions;
class TPendingRequestsNote;
class TUpdateFileListModel;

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
    bool ConfirmRisky(const QString &text) override;
    void BeginProgress(const QString &text) override;
    void SetProgress(int percent) override;
    void EndProgress() override;
    void ShowStatus(const QString &text) override;
    void ProcessMessages() override;

    TGaugeStatusBar *StatusBar() const { return m_statusBar; }

    // The update file list. SetFolder lists `folder` (the program folder
    // when it does not exist, then the answer is false); silent only for
    // the re-listing after an apply run.
    bool SetFolder(const QString &folder, bool silent);
    // Shows the list as it stands: grid, status text, the apply action and,
    // for `pending` system requests that keep it empty, the note saying so.
    void FillFileList(int pending = 0);
    bool HasFilesToApply() const { return m_hasFilesToApply; }
    // Enables the apply action exactly when there are files to apply.
    void acMainUpdate();

    // Action handlers.
    void acApplyExecute();
    // "Преглед": the apply run of the same files as a dry run, then its summary (MainFormPreview.cpp).
    void acPreviewExecute();
    void acFromHDDExecute();
    void acFromFloppyExecute();
    // Downloads the update server's new files and lists them (MainFormInternet.cpp).
    void acFromInternetExecute();
    void acBrowseFolderExecute();
    // Opens the SQL editor on a connection of its own.
    void acSQLEditorExecute();
    // The single-file apply behind acBrowseFolder, once a file was chosen.
    void ApplySingleFile(const QString &fileName);
    // Shows the history manager window modally on DB (MainFormHistory.cpp).
    void acNZOKHistoryExecute();
    // "За програмата" (F1): the program's title and version (MainFormAbout.cpp).
    void acAboutExecute();
    // Shows where the requests stand in the chain, on DB (MainFormRequests.cpp).
    void acRequestStatusExecute();

    // The folder that stands for the floppy drive.
    static QString FloppyDriveFolder();

    TNZOKFilesManager *FilesManager() const { return m_filesManager.get(); }
    TNZOKUpdateProcessForm *ProcessForm() const { return m_processForm.get(); }
    TFileDownloadProgressForm *DownloadForm() const { return m_downloadForm.get(); }

private:
    void CreateLayout();
    QAction *MakeAction(const QString &name, const QString &caption, void (TMainForm::*handler)());
    QPushButton *MakeButton(QWidget *parent, QAction *action);
    // Runs an action handler; an error it raises is shown and the program goes on.
    void Guarded(const std::function<void()> &handler);

    const TOptions *m_options;
    // No Qt parent: they stay usable while this window is disabled.
    std::unique_ptr<TNZOKUpdateProcessForm> m_processForm;
    std::unique_ptr<TFileDownloadProgressForm> m_downloadForm;
    std::unique_ptr<TDMBase> m_db;
    std::unique_ptr<TNZOKFilesManager> m_filesManager;
    bool m_startedUp = false;
    bool m_hasFilesToApply = false;

    QWidget *panRight = nullptr;
    QTableView *dgrFileList = nullptr;
    TUpdateFileListModel *m_fileListModel = nullptr;
    TPendingRequestsNote *m_pendingNote = nullptr; // over the list while requests keep it empty
    TGaugeStatusBar *m_statusBar = nullptr;

    QAction *acSQLEditor = nullptr;
    QAction *acBrowseFolder = nullptr;
    QAction *acFromFloppy = nullptr;
    QAction *acFromHDD = nullptr;
    QAction *acFromInternet = nullptr;
    QAction *acApply = nullptr;
    QAction *acPreview = nullptr;
    QAction *acNZOKHistory = nullptr;
    QAction *acAbout = nullptr;
    QAction *acRequestStatus = nullptr;
};
