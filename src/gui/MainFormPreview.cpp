// "Преглед" of the main window: the apply run of the files "&Прилагане"
// would apply, as a dry run that keeps nothing, and the summary of what it
// would raise.
#include "MainForm.h"

#include "FrontWindow.h"
#include "NZOKUpdateProcessForm.h"
#include "RunSummaryDialog.h"
#include "UpdateFileListModel.h"
#include "updates/NZOKFilesManager.h"
#include "updates/RunSummary.h"

#include <QAction>

#include <exception>

void TMainForm::acPreviewExecute()
{
    const QList<int> positions = m_fileListModel->List().SelectedPositions();
    m_processForm->SetSaveButtonVisible(false);
    m_processForm->show();
    panRight->setEnabled(false);
    m_processForm->SetCloseButtonEnabled(false);
    TRunSummary summary;
    std::exception_ptr failure;
    bool started = false;
    try {
        started = m_filesManager->DryRun(positions, *m_processForm, summary);
    } catch (...) {
        failure = std::current_exception();
        started = true;
    }
    // Nothing changed: the list stays as it is.
    m_processForm->SetCloseButtonEnabled(true);
    m_processForm->SetSaveButtonVisible(true);
    panRight->setEnabled(true);
    if (started && !summary.files.isEmpty()) {
        TRunSummaryDialog dialog(summary, FrontWindow(this)); // in front of the process window
        dialog.exec();
    }
    if (failure)
        std::rethrow_exception(failure);
}
