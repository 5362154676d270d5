/*
 * Implements the operator interface on top of one window: boxes take the window as parent while it
 * shows, and the progress calls change the caption suffix, the enabled state and the cursor.
 * BeginProgress may repeat, and a single EndProgress ends the step.
 */
#include "WindowOperator.h"

#include "QtMessageBox.h"

#include <QApplication>
#include <QWidget>

TMsgDlgBtn TWindowOperator::ShowMessageBox(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    // A hidden window cannot own a box, so the box gets no parent.
    return ShowQtMessageBox(m_window.isVisible() ? &m_window : nullptr, text, type, buttons);
}

bool TWindowOperator::ConfirmRisky(const QString &text)
{
    return ConfirmRiskyQt(m_window.isVisible() ? &m_window : nullptr, text);
}

void TWindowOperator::BeginProgress(const QString &text)
{
    // The wait cursor is pushed only once, even when BeginProgress repeats, matching the single
    // restore in EndProgress.
    if (!m_inProgress)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    m_inProgress = true;
    m_stepText = text;
    m_window.setEnabled(false);
    ShowCaption(text);
}

void TWindowOperator::SetProgress(int percent)
{
    CheckProgressPercent(percent);
    if (m_inProgress)
        ShowCaption(QStringLiteral("%1 %2%").arg(m_stepText).arg(percent));
}

void TWindowOperator::EndProgress()
{
    if (!m_inProgress)
        return;
    m_inProgress = false;
    ShowCaption(QString());
    m_window.setEnabled(true);
    QApplication::restoreOverrideCursor();
}

void TWindowOperator::ShowStatus(const QString &text)
{
    ShowCaption(text);
}

void TWindowOperator::ProcessMessages()
{
    QCoreApplication::processEvents();
}

void TWindowOperator::ShowCaption(const QString &suffix)
{
    // The window's own caption is read only while no suffix shows, so a suffix never becomes part
    // of it; an empty suffix outside a step clears the flag, and the next suffix reads the title
    // afresh.
    if (!m_captionSaved)
        m_caption = m_window.windowTitle();
    m_captionSaved = !suffix.isEmpty() || m_inProgress;
    m_window.setWindowTitle(suffix.isEmpty() ? m_caption : m_caption + QStringLiteral(" - ") + suffix);
}
