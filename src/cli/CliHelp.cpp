/*
 * Builds the help texts from the command table. The general page lists every command with its
 * summary, and the per-command page gives the usage line, the long help and the command's options.
 * Both pages end with the global options and the exit-code table.
 */
#include "CliHelp.h"

#include "CliCommandTable.h"

namespace {

const QString kProgram = QStringLiteral("kcentral-cli");

// The codes are filled in from the enum so the text follows CliExitCode; 64 has two digits, hence
// one space fewer before its text to keep the columns aligned.
QString ExitCodes()
{
    return QStringLiteral("Кодове на изход:\n"
                          "  %1   изпълнено\n"
                          "  %2   неуспех или отказ (причината е в потока за грешки)\n"
                          "  %3   няма връзка с базата данни\n"
                          "  %4   няма какво да се направи (няма нови файлове, чакащи заявки и др.)\n"
                          "  %5  грешна употреба (непозната команда или параметър, липсващ или излишен аргумент)\n")
        .arg(kExitDone)
        .arg(kExitFailed)
        .arg(kExitNoDatabase)
        .arg(kExitNothingToDo)
        .arg(kExitWrongUse);
}

QString OptionLines(const QList<CliOption> &options)
{
    QString text;
    for (const CliOption &option : options) {
        const QString head = option.value.isEmpty() ? option.name : option.name + QLatin1Char(' ') + option.value;
        // Width -22 left-aligns and pads the head: "--select i,j,..." has 16 characters and gets 6
        // spaces. A longer head is not cut and pushes its help text right.
        text += QStringLiteral("  %1  %2\n").arg(head, -22).arg(option.help);
    }
    return text;
}

} // namespace

QString CliUsageLine(const CliCommand &command)
{
    QString line = QStringLiteral("Употреба: ") + kProgram + QLatin1Char(' ') + command.name;
    if (!command.synopsis.isEmpty())
        line += QLatin1Char(' ') + command.synopsis;
    return line;
}

QString CliGeneralHelp()
{
    QString text = QStringLiteral("Употреба: %1 [--config ФАЙЛ] [--yes] КОМАНДА [АРГУМЕНТИ] [ПАРАМЕТРИ]\n"
                                  "          %1 КОМАНДА --help\n"
                                  "          %1 --version\n\n"
                                  "Команди:\n")
                       .arg(kProgram);
    for (const CliCommand &command : CliCommandTable())
        text += QStringLiteral("  %1  %2\n").arg(command.name, -15).arg(command.summary);
    text += QStringLiteral("\nОбщи параметри:\n") + OptionLines(CliGlobalOptions());
    text += QStringLiteral("\nПараметрите може да стоят преди или след аргументите; „--“ завършва параметрите.\n\n");
    return text + ExitCodes();
}

QString CliCommandHelp(const CliCommand &command)
{
    QString text = CliUsageLine(command) + QStringLiteral("\n\n") + command.help + QStringLiteral("\n");
    if (!command.options.isEmpty())
        text += QStringLiteral("\nПараметри:\n") + OptionLines(command.options);
    text += QStringLiteral("\nОбщи параметри:\n") + OptionLines(CliGlobalOptions());
    return text + QLatin1Char('\n') + ExitCodes();
}
