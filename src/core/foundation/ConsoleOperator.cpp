/*
 * Implements the console operator interface: each box, warning, progress start and status line
 * becomes one UTF-8 line on standard output or the error stream, and no question reads input. A
 * Yes/No question is answered from the assume-yes flag, and a risky confirmation from the force
 * flag that SetForce sets. Any other button set returns OK when OK is offered, and otherwise the
 * first button in the list.
 */
#include "ConsoleOperator.h"

#include "ApplicationTitle.h"

#include <QString>

void TConsoleOperator::Print(std::FILE *stream, const QString &text)
{
    // The newline is added here, and each line is flushed at once, so lines written to the two
    // streams come out in the order they were printed.
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

TMsgDlgBtn TConsoleOperator::ShowMessageBox(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    const bool toErr = type == TMsgDlgType::mtError || type == TMsgDlgType::mtWarning;
    Print(toErr ? m_err : m_out, MessageBoxCaption(type, ApplicationTitle()) + QStringLiteral(": ") + text);
    if (buttons.testFlag(TMsgDlgBtn::mbYes) && buttons.testFlag(TMsgDlgBtn::mbNo)) {
        const TMsgDlgBtn answer = m_assumeYes ? TMsgDlgBtn::mbYes : TMsgDlgBtn::mbNo;
        Print(m_out, QStringLiteral("  -> ") + MessageBoxButtonText(answer).remove(QLatin1Char('&')));
        return answer;
    }
    const QList<TMsgDlgBtn> order = MessageBoxButtonsInOrder(buttons);
    // An empty button set also yields OK.
    return order.contains(TMsgDlgBtn::mbOK) || order.isEmpty() ? TMsgDlgBtn::mbOK : order.first();
}

bool TConsoleOperator::ConfirmRisky(const QString &text)
{
    Print(m_err, MessageBoxCaption(TMsgDlgType::mtWarning, ApplicationTitle()) + QStringLiteral(": ") + text);
    Print(m_err, QStringLiteral("  -> ") + MessageBoxButtonText(m_force ? TMsgDlgBtn::mbYes : TMsgDlgBtn::mbNo).remove(QLatin1Char('&')) +
                     (m_force ? QStringLiteral(" (--force)") : QStringLiteral(" (добавете „--force“, за да бъде приложен)")));
    return m_force;
}

void TConsoleOperator::BeginProgress(const QString &text)
{
    Print(m_out, text);
}

void TConsoleOperator::SetProgress(int percent)
{
    CheckProgressPercent(percent);
}

void TConsoleOperator::EndProgress() {}

void TConsoleOperator::ShowStatus(const QString &text)
{
    if (!text.isEmpty())
        Print(m_out, text);
}
