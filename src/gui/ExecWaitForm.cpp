/*
 * The wait window stacks a message label, an optional progress row and an optional cancel row. Its
 * lifetime is tied to the disabling of the program's other windows. The constructor disables every
 * visible, enabled top-level window, and the destructor re-enables those that still exist. Frame,
 * window flags and fixed size are recomputed from the two show flags whenever either changes. The
 * cancel button sets a flag and emits OnCancel, so callers can poll Cancelled or connect to the
 * signal.
 */
#include "ExecWaitForm.h"

#include "FrontWindow.h"
#include "WindowHelpers.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kWidth = 320;
constexpr int kMessageHeight = 70;
constexpr int kProgressHeight = 20;
constexpr int kButtonHeight = 29;

} // namespace

TExecWaitForm::TExecWaitForm(QWidget *owner) : QWidget(nullptr, Qt::Dialog), m_owner(owner)
{
    setObjectName(QStringLiteral("ExecWaitForm"));
    setWindowTitle(QStringLiteral("Executing..."));
    // Closing this window does not count toward ending the program, even when it is the last
    // visible one.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Stays usable above a modal window that it disables.
    setWindowModality(Qt::ApplicationModal);

    panMessage = new QLabel(this);
    panMessage->setObjectName(QStringLiteral("panMessage"));
    panMessage->setAlignment(Qt::AlignCenter);
    panMessage->setWordWrap(true);

    panProgressBar = new QWidget(this);
    panProgressBar->setObjectName(QStringLiteral("panProgressBar"));
    panProgressBar->setFixedHeight(kProgressHeight);
    pbProgress = new QProgressBar(panProgressBar);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setRange(0, 100);
    pbProgress->setValue(0);
    pbProgress->setTextVisible(true);
    auto *progressLayout = new QHBoxLayout(panProgressBar);
    progressLayout->setContentsMargins(4, 1, 4, 1);
    progressLayout->addWidget(pbProgress);

    panButton = new QWidget(this);
    panButton->setObjectName(QStringLiteral("panButton"));
    panButton->setFixedHeight(kButtonHeight);
    btnCancel = new QPushButton(QStringLiteral("&Cancel waiting"), panButton);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttonLayout = new QHBoxLayout(panButton);
    buttonLayout->setContentsMargins(4, 2, 4, 2);
    buttonLayout->addStretch();
    buttonLayout->addWidget(btnCancel);
    buttonLayout->addStretch();
    // m_cancelled is never reset, so after one press Cancelled stays true for the rest of the
    // form's life.
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        m_cancelled = true;
        emit OnCancel();
    });

    // Message on top filling the rest, progress above the button at the bottom.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panMessage, 1);
    layout->addWidget(panProgressBar);
    layout->addWidget(panButton);

    // Above a stay-on-top window that shows (the process window after a run).
    if (const QWidget *front = FrontWindow(); front && StaysInFront(*front))
        setWindowFlag(Qt::WindowStaysOnTopHint);
    // Windows are disabled during construction, before the form is shown, so the rest of the
    // program is blocked from the moment the form exists.
    DisableOtherWindows();
    ApplyFrameAndHeight(); // the progress panel starts hidden
}

TExecWaitForm::~TExecWaitForm()
{
    hide();
    // A window destroyed in the meantime leaves a null QPointer and is skipped.
    for (const QPointer<QWidget> &window : std::as_const(m_disabledWindows))
        if (window)
            window->setEnabled(true);
    if (m_previousActive)
        m_previousActive->activateWindow();
}

void TExecWaitForm::DisableOtherWindows()
{
    QDrag::cancel();
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    // Open menus and other popups end their mode.
    for (QWidget *popup = QApplication::activePopupWidget(); popup && popup->close();
         popup = QApplication::activePopupWidget()) {
    }
    // The active window is taken after popups closed and before any window is disabled, so the
    // destructor can hand activation back to it.
    m_previousActive = QApplication::activeWindow();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        // Hidden and already disabled windows are left out of the list, so the destructor does not
        // enable a window that was disabled elsewhere.
        if (window == this || !window->isVisible() || !window->isEnabled())
            continue;
        window->setEnabled(false);
        m_disabledWindows.append(window);
    }
}

void TExecWaitForm::SetMessage(const QString &text)
{
    panMessage->setText(text);
}

QString TExecWaitForm::Message() const
{
    return panMessage->text();
}

void TExecWaitForm::SetShowCancel(bool show)
{
    m_showCancel = show;
    ApplyFrameAndHeight();
}

void TExecWaitForm::SetShowProgress(bool show)
{
    m_showProgress = show;
    ApplyFrameAndHeight();
}

void TExecWaitForm::SetProgress(int percent)
{
    // Out-of-range values are clamped, e.g. 130 shows 100 and -5 shows 0.
    pbProgress->setValue(std::clamp(percent, 0, 100));
}

void TExecWaitForm::ApplyFrameAndHeight()
{
    panButton->setVisible(m_showCancel);
    panProgressBar->setVisible(m_showProgress);
    panMessage->setFrameStyle(m_showCancel ? QFrame::NoFrame : QFrame::Panel | QFrame::Raised);
    // Only the stay-on-top bit is kept from the current flags, so a frame change keeps the choice
    // made in the constructor.
    const Qt::WindowFlags onTop = windowFlags() & Qt::WindowStaysOnTopHint;
    ChangeWindowFlags(*this, onTop | (m_showCancel ? Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                   : Qt::Dialog | Qt::FramelessWindowHint));
    // Example: with progress and cancel shown the height is 70 + 20 + 29 = 119; with neither it is
    // 70.
    setFixedSize(kWidth, kMessageHeight + (m_showProgress ? kProgressHeight : 0) + (m_showCancel ? kButtonHeight : 0));
}

void TExecWaitForm::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, e.g. a restore, so only a show
    // requested by the program recentres the window.
    if (!event->spontaneous())
        CentreOnWindow(*this, m_owner);
    QWidget::showEvent(event);
    update();
}
