// The update file list of the main window: the source folder, the list
// with its apply states, the apply run and the single-file apply.
#include "MainForm.h"

#include "ExecWaitForm.h"
#include "FrontWindow.h"
#include "GaugeStatusBar.h"
#include "NZOKUpdateProcessForm.h"
#include "PendingRequestsNote.h"
#include "UpdateFileListModel.h"
#include "actualization/ActualizationNZOK.h"
#include "db/RunLock.h"
#include "foundation/AppOptions.h"
#include "updates/NZOKFilesManager.h"
#include "updates/UpdateFileNames.h"
#include "updates/UpdateFolderListing.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QTableView>

#include <exception>

QString TMainForm::FloppyDriveFolder()
{
    return QStringLiteral("/media/floppy/");
}

bool TMainForm::SetFolder(const QString &folder, bool silent)
{
    bool existed = false;
    // ResolveScanFolder sets existed. When the folder is missing, a fallback folder is scanned and
    // the caller learns this from the return value.
    m_filesManager->ScanDir = ResolveScanFolder(folder, m_options->AppDir, existed);
    std::unique_ptr<TExecWaitForm> wait;
    // A silent listing, the one after an apply run, leaves the window title as it is and shows no
    // wait window.
    if (!silent) {
        setWindowTitle(QStringLiteral("Актуализации на НЗОК [") + m_filesManager->ScanDir + QLatin1Char(']'));
        wait = std::make_unique<TExecWaitForm>(this);
        wait->SetShowCancel(false);
        wait->SetShowProgress(false);
        wait->SetMessage(QStringLiteral("Моля, изчакайте..."));
        wait->show();
        ProcessMessages();
    }
    // The listing error is held rather than thrown at once, so the grid, the status and the
    // actions are refreshed and the wait window closed before it is raised again.
    std::exception_ptr failure;
    int pending = 0;
    try {
        ListUpdateFolder(*m_filesManager, m_fileListModel->List(), *m_db, *this, silent, &pending);
    } catch (...) {
        failure = std::current_exception(); // the list is empty now
    }
    FillFileList(pending);
    wait.reset();
    ProcessMessages();
    if (failure)
        std::rethrow_exception(failure);
    return existed;
}

void TMainForm::FillFileList(int pending)
{
    m_fileListModel->Refresh();
    // An empty list keeps the widths of the last one: the columns never collapse.
    if (m_fileListModel->rowCount() > 0)
        dgrFileList->resizeColumnsToContents();
    // The note gets the pending request count only when the list is empty; with rows listed it is
    // given zero.
    m_pendingNote->ShowPending(m_fileListModel->rowCount() == 0 ? pending : 0);
    m_hasFilesToApply = m_fileListModel->List().HasFilesToApply();
    ShowStatus(QStringLiteral("Бр. файлове: ") + QString::number(m_fileListModel->List().Count()));
    acMainUpdate();
}

void TMainForm::acMainUpdate()
{
    acApply->setEnabled(m_hasFilesToApply);
    acPreview->setEnabled(m_hasFilesToApply);
}

void TMainForm::acApplyExecute()
{
    const QList<int> positions = m_fileListModel->List().SelectedPositions();
    m_processForm->SetSaveButtonVisible(false);
    m_processForm->show();
    // The source and apply buttons stay disabled, and the process window cannot be closed, until
    // the run and the re-listing are both over.
    panRight->setEnabled(false);
    m_processForm->SetCloseButtonEnabled(false);
    std::exception_ptr failure;
    try {
        m_filesManager->Apply(positions, *m_processForm);
    } catch (...) {
        failure = std::current_exception();
    }
    // Also after a failed run: the requests of its earlier files are pending
    // and the list must not offer those files again.
    try {
        SetFolder(m_filesManager->ScanDir, true);
    } catch (...) {
        // The run's own error wins over a re-listing error, so the first failure is the one
        // raised.
        if (!failure)
            failure = std::current_exception();
    }
    m_processForm->SetCloseButtonEnabled(true);
    m_processForm->SetSaveButtonVisible(true); // the log of the run can be saved
    panRight->setEnabled(true);
    if (failure)
        std::rethrow_exception(failure);
}

void TMainForm::acFromHDDExecute()
{
    const QString folder =
        QFileDialog::getExistingDirectory(FrontWindow(this), QStringLiteral("Избери пътя до файла"), m_filesManager->ScanDir);
    if (!folder.isEmpty())
        SetFolder(folder, false);
}

void TMainForm::acFromFloppyExecute()
{
    SetFolder(FloppyDriveFolder(), false);
}

void TMainForm::acBrowseFolderExecute()
{
    const QString fileName = QFileDialog::getOpenFileName(FrontWindow(this));
    if (!fileName.isEmpty())
        ApplySingleFile(fileName);
}

void TMainForm::ApplySingleFile(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile()) {
        // Stops with an error box when the chosen path is not a regular file, before any engine or
        // lock is created.
        ShowErrorFmt(*this, QStringLiteral("Избраният файл не съществува!\r\n%s"), {fileName});
        return;
    }
    TActualizationNZOK engine(*m_db, *m_options, *this);
    // The lock object lives until the end of the handler, so it spans the whole ApplyFile call and
    // the OK box.
    const TRunLock runLock(*m_db);
    engine.ApplyFile(ClassifySingleFile(fileName), fileName);
    ::ShowMessageBox(*this, QStringLiteral("OK!"), TMsgDlgType::mtCustom, TMsgDlgBtn::mbOK);
}
