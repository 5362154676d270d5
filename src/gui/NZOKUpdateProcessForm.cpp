/*
 * Builds the apply-run log window as a parentless top-level widget whose frame has no title-bar
 * buttons, with a plain-text log view over a Save and Close row and a non-native save dialog.
 * Lines arrive through AddLine and are read back through Lines, which saving writes out. Saving
 * suspends stay-on-top through a scope guard so the dialog shows in front. Only the Close button
 * closes the window, through a flag that closeEvent checks.
 */
#include "NZOKUpdateProcessForm.h"

#include "LogText.h"
#include "QtMessageBox.h"
#include "WindowHelpers.h"
#include "foundation/Errors.h"
#include "foundation/SaveLines.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// CustomizeWindowHint with only WindowTitleHint keeps the title bar but leaves out the system menu
// and the minimise, maximise and close buttons.
const Qt::WindowFlags kFrame = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// Takes the window out of always-on-top while a dialog of its own is open,
// so that the dialog is not hidden behind it; puts it back in every case.
class StayOnTopSuspended
{
public:
    // The flags are captured before the change, so the destructor restores exactly the earlier
    // set, including the stay-on-top hint.
    explicit StayOnTopSuspended(QWidget &window) : m_window(window), m_flags(window.windowFlags())
    {
        ChangeWindowFlags(m_window, m_flags & ~Qt::WindowStaysOnTopHint);
    }
    ~StayOnTopSuspended() { ChangeWindowFlags(m_window, m_flags); }
    // Copying is deleted so that only one guard restores the flags.
    StayOnTopSuspended(const StayOnTopSuspended &) = delete;
    StayOnTopSuspended &operator=(const StayOnTopSuspended &) = delete;

private:
    QWidget &m_window;
    Qt::WindowFlags m_flags;
};

} // namespace

TNZOKUpdateProcessForm::TNZOKUpdateProcessForm() : QWidget(nullptr, kFrame | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("NZOKUpdateProcessForm"));
    setWindowTitle(QStringLiteral("Информация за актуализационния процес"));
    setAttribute(Qt::WA_QuitOnClose, false); // the main window alone ends the program
    resize(640, 420);

    reLog = new QTextEdit(this);
    reLog->setObjectName(QStringLiteral("reLog"));
    reLog->setAcceptRichText(false);
    reLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *panBottom = new QWidget(this);
    panBottom->setObjectName(QStringLiteral("panBottom"));
    btnSaveLog = new QPushButton(QStringLiteral("Запиши"), panBottom);
    btnSaveLog->setObjectName(QStringLiteral("btnSaveLog"));
    btnClose = new QPushButton(QStringLiteral("&Затвори"), panBottom);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto *buttons = new QHBoxLayout(panBottom);
    buttons->setContentsMargins(4, 4, 4, 4);
    buttons->addWidget(btnSaveLog);
    buttons->addStretch();
    buttons->addWidget(btnClose);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(reLog, 1);
    layout->addWidget(panBottom);

    sdSaveLog = new QFileDialog(this);
    sdSaveLog->setObjectName(QStringLiteral("sdSaveLog"));
    sdSaveLog->setAcceptMode(QFileDialog::AcceptSave);
    sdSaveLog->setDefaultSuffix(QStringLiteral("log"));
    sdSaveLog->setNameFilter(QStringLiteral("Log Файлове (*.log)"));
    // No overwrite question of the toolkit's own: the file is simply replaced.
    sdSaveLog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);

    connect(btnSaveLog, &QPushButton::clicked, this, &TNZOKUpdateProcessForm::acSaveLogExecute);
    connect(btnClose, &QPushButton::clicked, this, &TNZOKUpdateProcessForm::acCloseExecute);
    CentreOnDesktop(*this);
}

void TNZOKUpdateProcessForm::AddLine(const QString &text)
{
    AddLogViewLine(*reLog, text);
}

QStringList TNZOKUpdateProcessForm::Lines() const
{
    return LogLines(*reLog->document());
}

void TNZOKUpdateProcessForm::SetSaveButtonVisible(bool visible)
{
    btnSaveLog->setVisible(visible);
}

void TNZOKUpdateProcessForm::SetCloseButtonEnabled(bool enabled)
{
    btnClose->setEnabled(enabled);
}

void TNZOKUpdateProcessForm::acSaveLogExecute()
{
    const StayOnTopSuspended normalWindow(*this);
    // After a first save the dialog opens in that file's folder; before one, the dialog keeps its
    // own directory.
    if (!m_lastSavedFile.isEmpty())
        sdSaveLog->setDirectory(QFileInfo(m_lastSavedFile).absolutePath());
    // The offered name is log.log on every save, whatever name was saved last.
    sdSaveLog->selectFile(QStringLiteral("log.log"));
    // Cancelling, or an accepted dialog with no file, leaves the log and the remembered file
    // unchanged.
    if (sdSaveLog->exec() != QDialog::Accepted || sdSaveLog->selectedFiles().isEmpty())
        return;
    m_lastSavedFile = sdSaveLog->selectedFiles().constFirst();
    SaveLogToFile(m_lastSavedFile);
}

bool TNZOKUpdateProcessForm::SaveLogToFile(const QString &fileName)
{
    try {
        SaveLinesToFile(fileName, Lines());
        return true;
    } catch (const EKCentralError &) {
        ShowQtMessageBox(this, QStringLiteral("ГРЕШКА ПРИ ЗАПИСВАНЕ НА ФАЙЛА!"), TMsgDlgType::mtError, TMsgDlgBtn::mbOK);
        return false;
    }
}

void TNZOKUpdateProcessForm::acCloseExecute()
{
    // The log is emptied before closing, so the window starts empty when it is shown for the next
    // run.
    reLog->clear();
    // The flag is true only during this close() call, so closeEvent accepts just this request;
    // once it is reset, frame and Alt+F4 requests are refused again.
    m_closingByButton = true;
    close();
    m_closingByButton = false;
}

void TNZOKUpdateProcessForm::closeEvent(QCloseEvent *event)
{
    if (m_closingByButton)
        event->accept();
    else
        event->ignore();
}
