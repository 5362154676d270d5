/*
 * Drives a Firebird database through isql-fb and gfix child processes and reads their merged
 * console output back. RunScript splits a script with SplitFirebirdScript and follows each
 * statement with a numbered marker SELECT. It feeds the result through RunIsql, which writes a
 * temporary file and calls RunTool, then cuts the output at the markers to blame each error
 * message on its statement. ReadRows packs every row into one string framed by control bytes and
 * parses those back. Create builds the file, switches writes to async and loads the schema through
 * RunScript.
 */
#include "FirebirdDatabase.h"

#include "foundation/Cp1251.h"
#include "foundation/Errors.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

namespace {

// Printed after statement N of a script: "KC#STMT#N#"; errors printed before
// it belong to statement N.
const QByteArray kMarker("KC#STMT#");
// A statement that prints the marker of statement `number` and nothing else.
QByteArray MarkerStatement(int number, const QByteArray &terminator)
{
    // For number 3 and terminator ";" this gives SELECT 'KC#STMT#3#' FROM RDB$DATABASE; and
    // RDB$DATABASE has exactly one row, so the marker prints once. The closing '#' keeps marker 1
    // from matching inside marker 12.
    return "SELECT '" + kMarker + QByteArray::number(number) + "#' FROM RDB$DATABASE" + terminator + "\n";
}

// Field marks of ReadRows: start of a row, between fields, a NULL, end of a row.
constexpr char kRowStart = '\x02';
constexpr char kFieldSeparator = '\x01';
constexpr char kNull = '\x03';
constexpr char kRowEnd = '\x04';

QString Trimmed(const QByteArray &bytes)
{
    return Cp1251::decode(bytes).trimmed();
}

// Firebird's message in the output printed while one statement ran: from
// "Statement failed" on, without isql's lines about its own input.
QString FailureMessage(const QByteArray &output)
{
    // An empty answer means the statement printed no failure. The "At line" and "After line" lines
    // refer to positions in the temporary script file and are dropped.
    const qsizetype start = output.indexOf("Statement failed");
    if (start < 0)
        return {};
    QStringList lines;
    for (const QByteArray &line : output.mid(start).split('\n')) {
        const QByteArray plain = line.trimmed();
        if (plain.isEmpty() || plain.startsWith("At line ") || plain.startsWith("After line "))
            continue;
        lines << Cp1251::decode(plain);
    }
    return lines.join(QLatin1Char('\n'));
}

QByteArray QuotedPath(const QString &fileName)
{
    // Builds a Firebird string literal of the path with its single quotes doubled, so a'b.fdb
    // becomes 'a''b.fdb'.
    return "'" + QFile::encodeName(fileName).replace("'", "''") + "'";
}

} // namespace

QString FailureReport(const TFirebirdFailure &failure)
{
    return failure.statement > 0 ? QStringLiteral("Оператор %1: %2\n%3").arg(failure.statement).arg(failure.text, failure.message)
                                 : failure.message;
}

QString TFirebirdScriptResult::Report() const
{
    QStringList parts;
    for (const TFirebirdFailure &failure : failures)
        parts << FailureReport(failure);
    return parts.join(QStringLiteral("\n\n"));
}

TFirebirdDatabase::TFirebirdDatabase(QString fileName, QString lockFolder)
    : m_fileName(std::move(fileName)), m_lockFolder(std::move(lockFolder))
{}

QString TFirebirdDatabase::IsqlProgram()
{
    const QString program = qEnvironmentVariable("KC_ISQL");
    return program.isEmpty() ? QStringLiteral("isql-fb") : program;
}

QByteArray TFirebirdDatabase::RunTool(const QString &program, const QStringList &arguments, int &exitCode) const
{
    // Standard output and error are merged so that messages stay in order between the markers.
    // Standard input is the null device, so a tool asking for input sees its end. FIREBIRD_LOCK is
    // set only when a lock folder was given.
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!m_lockFolder.isEmpty())
        environment.insert(QStringLiteral("FIREBIRD_LOCK"), m_lockFolder);
    tool.setProcessEnvironment(environment);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.setStandardInputFile(QProcess::nullDevice());
    tool.start(program, arguments);
    // Starting may take up to 30 seconds; finishing is waited for without a limit. A crash raises
    // an error in place of returning an exit code.
    if (!tool.waitForStarted(30000))
        throw EKCentralError(QStringLiteral("Програмата %1 не може да бъде стартирана: %2").arg(program, tool.errorString()));
    if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit)
        throw EKCentralError(QStringLiteral("Програмата %1 завърши аварийно.").arg(program));
    exitCode = tool.exitCode();
    return tool.readAll();
}

QByteArray TFirebirdDatabase::RunIsql(const QByteArray &input, bool connect, int &exitCode) const
{
    // isql-fb drops the bytes above 127 of its standard input under a UTF-8
    // locale; a script file is read as it is.
    QTemporaryFile script(QDir::tempPath() + QStringLiteral("/kc-isql-XXXXXX.sql"));
    if (!script.open() || script.write(input) != input.size() || !script.flush())
        throw EKCentralError(QStringLiteral("Грешка при записа на временния файл %1.").arg(script.fileName()));
    // -q drops isql's banner, -m merges error messages into the output, -ch WIN1251 sets the
    // connection character set and -i reads the script file. The temporary file lives until
    // RunTool has waited for isql to end.
    QStringList arguments{QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("-ch"), QStringLiteral("WIN1251"),
                          QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-i"), script.fileName()};
    if (connect)
        arguments << m_fileName;
    return RunTool(IsqlProgram(), arguments, exitCode);
}

void TFirebirdDatabase::Create(const QByteArray &schema) const
{
    int exitCode = 0;
    // The database is created in a run without a connection because the file does not exist yet.
    // Success needs both a zero exit code and the file on disk.
    const QByteArray output = RunIsql("SET SQL DIALECT 3;\nCREATE DATABASE " + QuotedPath(m_fileName) +
                                          " USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1251;\nCOMMIT;\n",
                                      false, exitCode);
    if (exitCode != 0 || !QFile::exists(m_fileName))
        throw EKCentralError(QStringLiteral("Базата данни %1 не може да бъде създадена:\n%2").arg(m_fileName, Trimmed(output)));
    // Without a disk flush at every commit a test database is made in a
    // fraction of the time.
    const QByteArray fixOutput =
        RunTool(QStringLiteral("gfix"), {QStringLiteral("-write"), QStringLiteral("async"), QStringLiteral("-user"),
                                         QStringLiteral("SYSDBA"), m_fileName},
                exitCode);
    if (exitCode != 0)
        throw EKCentralError(QStringLiteral("Базата данни %1 не може да бъде настроена:\n%2").arg(m_fileName, Trimmed(fixOutput)));
    const TFirebirdScriptResult result = RunScript(schema);
    if (!result.Succeeded())
        throw EKCentralError(QStringLiteral("Схемата на базата данни %1 не може да бъде заредена:\n%2")
                                 .arg(m_fileName, result.Report()));
}

TFirebirdScriptResult TFirebirdDatabase::RunScript(const QByteArray &script) const
{
    const QList<TFirebirdStatement> statements = SplitFirebirdScript(script);
    // Marker 0 is printed right after connecting, so its absence means the database never opened.
    // Each statement's marker uses the terminator that statement leaves in force; after "SET TERM
    // ^ ;" the marker ends with "^". SET HEADING OFF keeps column titles out of the output.
    QByteArray input = "SET HEADING OFF;\n" + MarkerStatement(0, ";");
    QByteArray terminator(";");
    for (int i = 0; i < statements.size(); ++i) {
        input += statements.at(i).text + statements.at(i).terminator + "\n";
        terminator = statements.at(i).TerminatorAfter();
        input += MarkerStatement(i + 1, terminator);
    }
    // The closing COMMIT also uses the last terminator in force.
    input += "COMMIT" + terminator + "\n";

    int exitCode = 0;
    const QByteArray output = RunIsql(input, true, exitCode);
    const QByteArray begin = kMarker + "0#";
    const qsizetype opened = output.indexOf(begin);
    if (opened < 0)
        throw EKCentralError(QStringLiteral("Базата данни %1 не може да бъде отворена:\n%2").arg(m_fileName, Trimmed(output)));

    TFirebirdScriptResult result;
    result.statementCount = int(statements.size());
    // The output between marker i and marker i+1 belongs to statement i+1. For example, the text
    // after KC#STMT#2# up to KC#STMT#3# is searched for statement 3's failure.
    qsizetype from = opened + begin.size();
    for (int i = 0; i < statements.size(); ++i) {
        const QByteArray done = kMarker + QByteArray::number(i + 1) + "#";
        const qsizetype at = output.indexOf(done, from);
        const QString message = FailureMessage(output.mid(from, (at < 0 ? output.size() : at) - from));
        if (!message.isEmpty())
            result.failures << TFirebirdFailure{i + 1, Trimmed(statements.at(i).text), message};
        // A missing marker means isql stopped before printing it. When no failure message explains
        // why, a failure without a statement carries the rest of the output. Later statements are
        // not examined.
        if (at < 0) {
            if (message.isEmpty())
                result.failures << TFirebirdFailure{0, {}, QStringLiteral("Изпълнението спря след оператор %1:\n%2")
                                                               .arg(i)
                                                               .arg(Trimmed(output.mid(from)))};
            return result;
        }
        from = at + done.size();
    }
    // After the last marker only the COMMIT ran. Its message, or a nonzero exit code with no other
    // failure, is reported as a commit failure.
    const QString closing = FailureMessage(output.mid(from));
    if (!closing.isEmpty() || (exitCode != 0 && result.failures.isEmpty()))
        result.failures << TFirebirdFailure{0, {}, QStringLiteral("Грешка при потвърждаване на транзакцията:\n%1")
                                                       .arg(closing.isEmpty() ? Trimmed(output.mid(from)) : closing)};
    return result;
}

QList<QStringList> TFirebirdDatabase::ReadRows(const QString &select, int columns) const
{
    // The select becomes a derived table with columns renamed C1..Cn, so any query with `columns`
    // columns fits. Each value is cast to VARCHAR(1000), a NULL is replaced by byte 3, fields are
    // joined by byte 1, and the row is framed by bytes 2 and 4. For two columns 'a' and NULL, the
    // output holds \x02a\x01\x03\x04, which becomes the row ["a", null].
    QByteArray fields;
    QByteArray names;
    for (int i = 1; i <= columns; ++i) {
        const QByteArray column = "C" + QByteArray::number(i);
        fields += (i > 1 ? " || ASCII_CHAR(1) || " : "") + ("COALESCE(CAST(" + column + " AS VARCHAR(1000)), ASCII_CHAR(3))");
        names += (i > 1 ? ", " : "") + column;
    }
    const QByteArray query = "SET LIST ON;\nSELECT ASCII_CHAR(2) || " + fields + " || ASCII_CHAR(4) FROM (" +
                             Cp1251::encode(select) + ") KC_ROWS (" + names + ");\n";
    int exitCode = 0;
    const QByteArray output = RunIsql(query, true, exitCode);
    if (exitCode != 0)
        throw EKCentralError(QStringLiteral("Грешка при четене от базата данни %1:\n%2\n%3")
                                 .arg(m_fileName, select, Trimmed(output)));
    QList<QStringList> rows;
    // Only the text between a start byte and the next end byte is read, so isql's list-mode labels
    // and blank lines are skipped. A last row without an end byte is dropped.
    for (qsizetype start = output.indexOf(kRowStart); start >= 0; start = output.indexOf(kRowStart, start)) {
        const qsizetype end = output.indexOf(kRowEnd, start);
        if (end < 0)
            break;
        QStringList row;
        for (const QByteArray &field : output.mid(start + 1, end - start - 1).split(kFieldSeparator))
            row << (field == QByteArray(1, kNull) ? QString() : Cp1251::decode(field));
        rows << row;
        start = end + 1;
    }
    return rows;
}
