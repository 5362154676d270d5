/*
 * Reads a central statement's text into a TStatementShape: a regular expression takes the verb and
 * table, the NZOK_CODE literal is looked up after the first WHERE, and for an UPDATE the text
 * after SET is split at its top-level commas by TopLevelAssignments, each piece read as a column
 * assignment. CentralStatements cuts a script at the statement-limit marker first, so
 * StatementShapeOf sees one statement at a time. Text the head expression does not match keeps the
 * default shape: kind Other and empty fields.
 */
#include "StatementShape.h"

#include <QRegularExpression>

namespace {

// The marker the scripts put between statements; CentralStatements splits at every occurrence of
// it.
const QString kStatementLimit = QStringLiteral("/*stmt_lim*/");

QString Unquoted(QString name)
{
    name.remove(QLatin1Char('`'));
    return name.toUpper();
}

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// True when the word `word` (any case) stands alone at `at` of `text`.
bool IsWordAt(const QString &text, qsizetype at, QLatin1String word)
{
    const qsizetype end = at + word.size();
    return end <= text.size() && QStringView(text).mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0
           && (at == 0 || !IsNameChar(text.at(at - 1))) && (end == text.size() || !IsNameChar(text.at(end)));
}

// The text of `statement` from `from` up to the top-level word WHERE (or the
// end), split at its top-level commas: quotes and parentheses are skipped.
QStringList TopLevelAssignments(const QString &statement, qsizetype from)
{
    QStringList parts;
    QString current;
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = from; i < statement.size(); ++i) {
        const QChar c = statement.at(i);
        if (quoted) {
            // A quote ends the quoted span; a doubled quote ('') closes and reopens it at once, so
            // an escaped quote inside a literal keeps the span open.
            quoted = c != QLatin1Char('\'');
        } else if (c == QLatin1Char('\'')) {
            quoted = true;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (depth == 0 && c == QLatin1Char(',')) {
            parts << current;
            current.clear();
            // The comma itself goes into neither part.
            continue;
        } else if (depth == 0 && IsWordAt(statement, i, QLatin1String("WHERE"))) {
            // Only reached outside quotes and parentheses, so a WHERE inside a literal or a
            // subquery does not stop the split.
            break;
        }
        current += c;
    }
    // The last part is always added, so text without commas gives one part; an empty part fails
    // the assignment expression and is skipped by the caller.
    parts << current;
    return parts;
}

} // namespace

TStatementShape StatementShapeOf(const QString &statement)
{
    static const QRegularExpression head(
        QStringLiteral("^\\s*(INSERT\\s+INTO|UPDATE|DELETE\\s+FROM)\\s+([`A-Za-z0-9_.]+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression code(QStringLiteral("\\bNZOK_CODE\\s*=\\s*'((?:[^']|'')*)'"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression assignment(QStringLiteral("^\\s*(?:[`A-Za-z0-9_]+\\.)?([`A-Za-z0-9_]+)\\s*=\\s*(.*?)\\s*$"),
                                               QRegularExpression::CaseInsensitiveOption
                                                   | QRegularExpression::DotMatchesEverythingOption);
    TStatementShape shape;
    const QRegularExpressionMatch match = head.match(statement);
    if (!match.hasMatch())
        return shape;
    // The first letter of the matched verb decides, since INSERT INTO, UPDATE and DELETE FROM
    // start with different letters.
    const QString verb = match.captured(1).left(1).toUpper();
    shape.kind = verb == QLatin1String("I") ? TStatementShape::Insert
                 : verb == QLatin1String("U") ? TStatementShape::Update
                                              : TStatementShape::Delete;
    shape.table = Unquoted(match.captured(2));
    // The first WHERE after the table; the code expression then runs from there, and '' in the
    // captured literal is turned back into one quote, so "WHERE NZOK_CODE = 'A''B'" gives the code
    // A'B.
    const qsizetype where = statement.indexOf(QLatin1String("WHERE"), match.capturedEnd(), Qt::CaseInsensitive);
    if (where >= 0) {
        const QRegularExpressionMatch key = code.match(statement, where);
        if (key.hasMatch())
            shape.nzokCode = key.captured(1).replace(QStringLiteral("''"), QStringLiteral("'"));
    }
    if (shape.kind != TStatementShape::Update)
        return shape;
    const qsizetype set = statement.indexOf(QRegularExpression(QStringLiteral("\\bSET\\b"),
                                                               QRegularExpression::CaseInsensitiveOption),
                                            match.capturedEnd());
    if (set < 0)
        return shape;
    // set + 3 skips the three letters of SET.
    for (const QString &part : TopLevelAssignments(statement, set + 3)) {
        const QRegularExpressionMatch field = assignment.match(part);
        if (!field.hasMatch())
            continue;
        const QString name = Unquoted(field.captured(1));
        shape.setFields << name;
        const QString value = field.captured(2);
        // Only a one-character quoted literal counts: = 'f' gives "F", while = 'TF' or = IF(...)
        // leave isActiveValue empty.
        if (name == QLatin1String("IS_ACTIVE") && value.size() == 3 && value.startsWith(QLatin1Char('\''))
            && value.endsWith(QLatin1Char('\'')))
            shape.isActiveValue = value.mid(1, 1).toUpper();
    }
    return shape;
}

QStringList CentralStatements(const QString &script)
{
    QStringList statements;
    // Pieces that are blank after trimming are dropped, but the kept pieces are not trimmed.
    for (const QString &piece : script.split(kStatementLimit))
        if (!piece.trimmed().isEmpty())
            statements << piece;
    return statements;
}
