/*
 * Builds the main window and connects it to the database. Once connected, it creates the update
 * files manager, makes sure the history metadata exists and marks the window as started up. Every
 * action runs its handler through Guarded, so a raised error is shown in a box instead of ending
 * the program. As the operator interface it maps engine calls onto the status bar: BeginProgress
 * disables the window and shows the gauge, SetProgress moves the gauge, and EndProgress must
 * follow to hide it and enable the window again.
 */
#include "MainForm.h"

#include "FileDownloadProgressForm.h"
#include "FrontWindow.h"
#include "GaugeStatusBar.h"
#include "NZOKUpdateProcessForm.h"
#include "PendingRequestsNote.h"
#include "QtMessageBox.h"
#include "SQLEditorForm.h"
#include "UpdateFileListModel.h"
#include "WindowHelpers.h"
#include "db/DMBase.h"
#include "foundation/AppOptions.h"
#include "foundation/ApplicationTitle.h"
#include "foundation/Errors.h"
#include "history/HistoryMetadata.h"
#include "updates/NZOKFilesManager.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Indexes of the status bar panels in the order CreateLayout adds them: the first text panel, then
// the gauge.
enum StatusPanel { panMessage = 0, panGauge = 1 };

} // namespace

TMainForm::TMainForm(const TOptions *options, QWidget *parent) : QMainWindow(parent), m_options(options)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(ApplicationTitle());
    resize(727, 513);
    // Centres the window on the primary screen's free area; with no screen it stays where Qt
    // places it.
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Created before CreateLayout and before the connection, so they exist even when start-up
    // stops early.
    m_processForm = std::make_unique<TNZOKUpdateProcessForm>();
    m_downloadForm = std::make_unique<TFileDownloadProgressForm>();
    CreateLayout();

    m_db = std::make_unique<TDMBase>(m_options);
    if (!m_db->Connected()) {
        ShowError(*this, m_db->ConnectionErrorMessage());
        return; // the program ends; the remaining creation steps need the connection
    }
    m_filesManager = std::make_unique<TNZOKFilesManager>(*m_options, *this);
    // The manager reaches the database through this raw pointer. m_db owns the database, and the
    // destructor resets the manager first.
    m_filesManager->DB = m_db.get();
    // A metadata failure is shown in a box, but the window still counts as started up.
    Guarded([this] { EnsureHistoryMetadata(*m_db, *this); });
    m_startedUp = true;
}

TMainForm::~TMainForm()
{
    // The manager is released before m_db because it holds a pointer into the database.
    m_filesManager.reset();
    m_db.reset();
    m_downloadForm.reset();
    m_processForm.reset();
}

QAction *TMainForm::MakeAction(const QString &name, const QString &caption, void (TMainForm::*handler)())
{
    // The member function pointer is bound into a lambda for the guarded action, so an error the
    // handler raises is shown and not passed on.
    return MakeGuardedAction(this, *this, name, caption, [this, handler] { (this->*handler)(); });
}

QPushButton *TMainForm::MakeButton(QWidget *parent, QAction *action)
{
    return MakeActionButton(parent, action);
}

void TMainForm::CreateLayout()
{
    acSQLEditor = MakeAction(QStringLiteral("acSQLEditor"), QStringLiteral("SQL редактор"), &TMainForm::acSQLEditorExecute);
    acBrowseFolder = MakeAction(QStringLiteral("acBrowseFolder"), QStringLiteral("Посочи файл"),
                                &TMainForm::acBrowseFolderExecute);
    acFromFloppy = MakeAction(QStringLiteral("acFromFloppy"), QStringLiteral("От дискета"), &TMainForm::acFromFloppyExecute);
    acFromHDD = MakeAction(QStringLiteral("acFromHDD"), QStringLiteral("От твърд диск..."), &TMainForm::acFromHDDExecute);
    acFromInternet = MakeAction(QStringLiteral("acFromInternet"), QStringLiteral("От Интернет"),
                                &TMainForm::acFromInternetExecute);
    acApply = MakeAction(QStringLiteral("acApply"), QStringLiteral("&Прилагане"), &TMainForm::acApplyExecute);
    acApply->setEnabled(false); // nothing listed yet
    acPreview = MakeAction(QStringLiteral("acPreview"), QStringLiteral("Преглед"), &TMainForm::acPreviewExecute);
    acPreview->setEnabled(false); // with acApply
    acNZOKHistory =
        MakeAction(QStringLiteral("acNZOKHistory"), QStringLiteral("&История"), &TMainForm::acNZOKHistoryExecute);
    acAbout = MakeAction(QStringLiteral("acAbout"), QStringLiteral("За програмата"), &TMainForm::acAboutExecute);
    acAbout->setShortcut(QKeySequence(Qt::Key_F1)); // no button: the layout is the operators' familiar one
    addAction(acAbout);
    acRequestStatus = MakeAction(QStringLiteral("acRequestStatus"), QStringLiteral("Заявки"),
                                 &TMainForm::acRequestStatusExecute);
    acRequestStatus->setToolTip(QStringLiteral("Докъде са стигнали заявките до аптеките"));

    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(4, 4, 4, 4);

    auto *topBar = new QWidget(central);
    topBar->setObjectName(QStringLiteral("panTop"));
    auto *topLayout = new QHBoxLayout(topBar);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(MakeButton(topBar, acSQLEditor));
    topLayout->addWidget(MakeButton(topBar, acRequestStatus));
    QPushButton *browse = MakeButton(topBar, acBrowseFolder);
    browse->setVisible(false); // not for operators
    topLayout->addWidget(browse);
    topLayout->addStretch();
    outer->addWidget(topBar);

    auto *body = new QHBoxLayout;
    dgrFileList = new QTableView(central);
    dgrFileList->setObjectName(QStringLiteral("dgrFileList"));
    // Parented to the window, which owns and deletes it.
    m_fileListModel = new TUpdateFileListModel(this);
    dgrFileList->setModel(m_fileListModel);
    dgrFileList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgrFileList->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgrFileList->setWordWrap(false);
    dgrFileList->horizontalHeader()->setStretchLastSection(true);
    m_pendingNote = new TPendingRequestsNote(*dgrFileList);
    body->addWidget(dgrFileList, 1);

    panRight = new QWidget(central);
    panRight->setObjectName(QStringLiteral("panRight"));
    panRight->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *right = new QVBoxLayout(panRight);
    right->setContentsMargins(0, 0, 0, 0);
    // The buttons on the right pane stand in this list's order, from top to bottom.
    for (QAction *action : {acFromFloppy, acFromHDD, acFromInternet, acApply, acPreview, acNZOKHistory})
        right->addWidget(MakeButton(panRight, action));
    right->addStretch();
    auto *close = new QPushButton(QStringLiteral("&Затвори"), panRight);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setEnabled(false); // bound to no action
    right->addWidget(close, 0, Qt::AlignRight | Qt::AlignBottom);
    body->addWidget(panRight);
    outer->addLayout(body, 1);
    setCentralWidget(central);

    m_statusBar = new TGaugeStatusBar(this);
    using Type = TGaugeStatusBar::PanelType;
    // The first two panels added here are panMessage and panGauge; adding panels in another order
    // would point the progress calls at the wrong ones.
    m_statusBar->AddPanel(Type::Text, 300);
    m_statusBar->AddPanel(Type::Gauge, 200);
    m_statusBar->AddPanel(Type::CapsLock, 38);
    m_statusBar->AddPanel(Type::Date, 65);
    m_statusBar->AddPanel(Type::Text, 150);
    m_statusBar->AddPanel(Type::Icon, 138, QStringLiteral("Инвентаризация"), false);
    m_statusBar->AddPanel(Type::Icon, 192, QStringLiteral("Актуализация на стоки Тарна"), false);
    setStatusBar(m_statusBar);
}

void TMainForm::Guarded(const std::function<void()> &handler)
{
    ShowErrorsOf(*this, handler);
}

TMsgDlgBtn TMainForm::ShowMessageBox(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    // While the window is hidden the box gets no parent instead of this window.
    return ShowQtMessageBox(isVisible() ? this : nullptr, text, type, buttons);
}

bool TMainForm::ConfirmRisky(const QString &text)
{
    return ConfirmRiskyQt(isVisible() ? this : nullptr, text);
}

void TMainForm::BeginProgress(const QString &text)
{
    m_statusBar->SetPanelText(panMessage, text);
    m_statusBar->SetGaugePosition(panGauge, 0);
    m_statusBar->SetGaugeVisible(panGauge, true);
    // BeginProgress sets one wait cursor; EndProgress restores only if an override cursor is set,
    // so a stray EndProgress leaves the cursor alone.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Disabling the whole window keeps the operator from starting another action while the engine
    // lets messages run.
    setEnabled(false);
}

void TMainForm::SetProgress(int percent)
{
    m_statusBar->SetGaugePosition(panGauge, percent);
}

void TMainForm::EndProgress()
{
    m_statusBar->SetPanelText(panMessage, QString());
    m_statusBar->SetGaugePosition(panGauge, 0);
    m_statusBar->SetGaugeVisible(panGauge, false);
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    setEnabled(true);
}

void TMainForm::ShowStatus(const QString &text)
{
    m_statusBar->SetPanelText(panMessage, text);
}

void TMainForm::ProcessMessages()
{
    QCoreApplication::processEvents();
}

void TMainForm::acSQLEditorExecute()
{
    TSQLEditorForm editor(m_options, FrontWindow(this));
    editor.ShowEditor();
}
