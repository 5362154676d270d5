/*
 * Builds the two-level progress window: main and sub-step labels and bars above an unwrapped
 * read-only log. Each progress call sets a label and bar, then processes pending events so the
 * window repaints during the caller's long work. Log lines get a date-time prefix. Closing reports
 * to the history window, from closeEvent when the window is visible and directly from Close when
 * it is hidden.
 */
#include "ProgressInfoForm.h"

#include "LogText.h"
#include "ProgressBarPosition.h"
#include "WindowHelpers.h"
#include "foundation/DateTimeText.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

QProgressBar *MakeBar(QWidget *parent, const QString &name)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setTextVisible(false);
    bar->setValue(0);
    return bar;
}

QLabel *MakeLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(QStringLiteral("..."), parent);
    label->setObjectName(name);
    return label;
}

void ShowStep(QLabel &label, QProgressBar &bar, const QString &text, int position, int max)
{
    label.setText(text);
    SetBarProgress(bar, position, max);
    // Running the event loop here repaints label and bar during blocking work; other queued
    // events, such as user input, also run in the middle of the caller's step.
    QCoreApplication::processEvents();
}

} // namespace

TProgressInfoForm::TProgressInfoForm(QWidget *parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("ProgressInfoForm"));
    setWindowTitle(QStringLiteral("Информация за процеса"));
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(826, 602);

    auto *panTop = new QWidget(this);
    panTop->setObjectName(QStringLiteral("panTop"));
    lblMainProcessInfo = MakeLabel(panTop, QStringLiteral("lblMainProcessInfo"));
    pbMainProcessInfo = MakeBar(panTop, QStringLiteral("pbMainProcessInfo"));
    lblSubProcessInfo = MakeLabel(panTop, QStringLiteral("lblSubProcessInfo"));
    pbSubProcessInfo = MakeBar(panTop, QStringLiteral("pbSubProcessInfo"));
    auto *top = new QVBoxLayout(panTop);
    // The casts give the initializer list the single element type QWidget*, since labels and bars
    // differ.
    for (QWidget *widget : {static_cast<QWidget *>(lblMainProcessInfo), static_cast<QWidget *>(pbMainProcessInfo),
                            static_cast<QWidget *>(lblSubProcessInfo), static_cast<QWidget *>(pbSubProcessInfo)})
        top->addWidget(widget);

    memLog = new QPlainTextEdit(this);
    memLog->setObjectName(QStringLiteral("memLog"));
    memLog->setReadOnly(true);
    memLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    memLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *panBottom = new QWidget(this);
    panBottom->setObjectName(QStringLiteral("panBottom"));
    panBottom->setFixedHeight(30);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panTop);
    layout->addWidget(memLog, 1);
    layout->addWidget(panBottom);
    CentreOnDesktop(*this);
}

void TProgressInfoForm::AddLog(const QString &text)
{
    // Each entry reads as date-time, " -> ", text, stamped when the line is added.
    AddLogViewLine(*memLog, DateTimeToStr(QDateTime::currentDateTime()) + QStringLiteral(" -> ") + text);
}

void TProgressInfoForm::SetMainProgress(const QString &text, int position, int max)
{
    ShowStep(*lblMainProcessInfo, *pbMainProcessInfo, text, position, max);
}

void TProgressInfoForm::SetSubProgress(const QString &text, int position, int max)
{
    ShowStep(*lblSubProcessInfo, *pbSubProcessInfo, text, position, max);
}

void TProgressInfoForm::ClearLog()
{
    memLog->clear();
    QCoreApplication::processEvents();
}

QStringList TProgressInfoForm::Lines() const
{
    return LogLines(*memLog->document());
}

void TProgressInfoForm::Close()
{
    // A visible window reports from closeEvent, a hidden one reports here.
    if (isVisible())
        close(); // the close event tells the history window
    else
        TellHistoryWindow();
}

void TProgressInfoForm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Only an accepted close reports, so a refused close does not make the history window read its
    // lists again.
    if (event->isAccepted())
        TellHistoryWindow();
}

void TProgressInfoForm::TellHistoryWindow()
{
    // With no history window set, closing reports to no one.
    if (m_historyWindow)
        m_historyWindow->ProgressInfoClosed();
}
