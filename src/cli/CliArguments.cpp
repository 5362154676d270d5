/*
 * Turns the raw argument list into a CliArguments in one pass. Each word is classed as the "--"
 * end marker, an option, the command name or a positional argument. The positional count is then
 * checked against the command's table entry. An option is looked up first among the chosen
 * command's options, then among the global ones, so an option written before the command name can
 * only be global. The first error ends the pass, and a help request skips every later check,
 * including the missing-command check.
 */
#include "CliArguments.h"

#include "CliCommandTable.h"

#include <QDir>
#include <QFileInfo>

namespace {

const CliOption *FindOption(const QList<CliOption> &options, const QString &name)
{
    for (const CliOption &option : options)
        if (option.name == name)
            return &option;
    return nullptr;
}

bool IsOption(const QString &arg)
{
    // A lone "-" is not an option, so it becomes the command name or a positional argument.
    return arg.size() > 1 && arg.startsWith(QLatin1Char('-'));
}

class Parser
{
public:
    explicit Parser(const QStringList &arguments) : m_arguments(arguments) {}

    CliArguments Parse()
    {
        bool optionsEnded = false;
        // m_at is a member, not a local, because TakeOption may advance it to consume the next
        // word as its value; the loop stops as soon as an error is recorded.
        for (m_at = 0; m_at < m_arguments.size() && m_parsed.error.isEmpty(); ++m_at) {
            const QString &arg = m_arguments.at(m_at);
            if (!optionsEnded && arg == QLatin1String("--"))
                optionsEnded = true;
            else if (!optionsEnded && IsOption(arg))
                TakeOption(arg);
            else if (!m_parsed.command)
                TakeCommand(arg);
            else
                m_parsed.context.args << arg;
        }
        // Help wins over a missing command or a wrong count, so "apply --help" works without the
        // folder argument.
        if (m_parsed.help || !m_parsed.error.isEmpty())
            return m_parsed;
        if (!m_parsed.command) {
            m_parsed.error = QStringLiteral("Не е посочена команда.");
            return m_parsed;
        }
        const QStringList &args = m_parsed.context.args;
        const CliCommand &command = *m_parsed.command;
        // With maxArgs 1 and the arguments "a" and "b", the message names "b", the word at index
        // maxArgs.
        if (args.size() < command.minArgs)
            m_parsed.error = QStringLiteral("Липсват аргументи на командата „%1“.").arg(command.name);
        else if (command.maxArgs != CliCommand::kAnyCount && args.size() > command.maxArgs)
            m_parsed.error = QStringLiteral("Излишен аргумент „%1“.").arg(args.at(command.maxArgs));
        return m_parsed;
    }

private:
    void TakeCommand(const QString &name)
    {
        // context.command is kept in step with command, including null for an unknown name, so a
        // run function sees the same entry the parser checked.
        m_parsed.command = FindCliCommand(name);
        m_parsed.context.command = m_parsed.command;
        if (!m_parsed.command)
            m_parsed.error = QStringLiteral("Непозната команда „%1“.").arg(name);
    }

    void TakeOption(const QString &arg)
    {
        // "--select=3" splits at the first '=' into "--select" and "3"; "--select=" gives an empty
        // value, which is accepted.
        const qsizetype equals = arg.indexOf(QLatin1Char('='));
        QString name = equals < 0 ? arg : arg.left(equals);
        if (name == QLatin1String("-h"))
            name = QStringLiteral("--help");
        const CliOption *option = m_parsed.command ? FindOption(m_parsed.command->options, name) : nullptr;
        // A command option shadows a global one of the same name; global is true only when the
        // command lookup found nothing and the global lookup succeeded.
        const bool global = !option && (option = FindOption(CliGlobalOptions(), name));
        if (!option) {
            m_parsed.error = m_parsed.command
                                 ? QStringLiteral("Командата „%1“ няма параметър „%2“.").arg(m_parsed.command->name, name)
                                 : QStringLiteral("Непознат параметър „%1“.").arg(name);
            return;
        }
        QString value;
        if (option->value.isEmpty()) {
            if (equals >= 0) {
                m_parsed.error = QStringLiteral("Параметърът „%1“ не приема стойност.").arg(name);
                return;
            }
        } else if (equals >= 0) {
            value = arg.mid(equals + 1);
        } else if (m_at + 1 < m_arguments.size()) {
            // The next word is taken as the value even when it starts with '-', so "--remark -x"
            // gives the value "-x".
            value = m_arguments.at(++m_at);
        } else {
            m_parsed.error = QStringLiteral("Параметърът „%1“ изисква стойност (%2).").arg(name, option->value);
            return;
        }
        // Global options may repeat, and a later "--config" replaces an earlier one; a repeated
        // command option is an error.
        if (global)
            TakeGlobal(name, value);
        else if (m_parsed.context.options.contains(name))
            m_parsed.error = QStringLiteral("Параметърът „%1“ е даден повече от веднъж.").arg(name);
        else
            m_parsed.context.options.insert(name, value);
    }

    void TakeGlobal(const QString &name, const QString &value)
    {
        if (name == QLatin1String("--help"))
            m_parsed.help = true;
        else if (name == QLatin1String("--yes"))
            m_parsed.context.assumeYes = true;
        else if (name == QLatin1String("--config"))
            m_parsed.context.configFile = QDir::cleanPath(QFileInfo(value).absoluteFilePath());
    }

    // Only a reference is held; ParseCliArguments keeps the list alive for the whole parse.
    const QStringList &m_arguments;
    qsizetype m_at = 0;
    CliArguments m_parsed;
};

} // namespace

CliArguments ParseCliArguments(const QStringList &arguments)
{
    return Parser(arguments).Parse();
}
