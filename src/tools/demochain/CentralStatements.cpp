/*
 * Turns a central script into single statements and rewrites the two Firebird forms the central
 * MariaDB does not know. CentralStatements splits the joined lines on the statement limit.
 * TranslateForCentral then either rewrites a procedure call or hands the statement to
 * WithGeneratedIds, which replaces GEN_ID calls outside quotes with numbers derived from the
 * target table's highest ID.
 */
#include "CentralStatements.h"

#include "business/SQLDataPack.h"
#include "db/DMBase.h"
#include "foundation/TextFields.h"

#include <QRegularExpression>

namespace {

// The positions of `text` outside quoted texts ('...' with '' inside) and
// quoted names ("..." or `...`).
QList<bool> CodePositions(const QString &text)
{
    // Every position starts as code; a quote character and everything up to its closing mate turn
    // false.
    QList<bool> code(text.size(), true);
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quote.isNull()) {
            if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
                quote = c;
                code[i] = false;
            }
            continue;
        }
        code[i] = false;
        if (c == quote) {
            // A doubled quote mark inside quotes is an escaped quote, so both marks stay false and
            // the quote goes on: in 'it''s' only the last mark closes it.
            if (i + 1 < text.size() && text.at(i + 1) == quote)
                code[++i] = false;
            else
                quote = QChar();
        }
    }
    return code;
}

QString WithGeneratedIds(TDMBase &central, const QString &statement)
{
    static const QRegularExpression generator(QStringLiteral("\\bGEN_ID\\s*\\(\\s*\\w+\\s*,\\s*(-?\\d+)\\s*\\)"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression insert(QStringLiteral("^\\s*INSERT\\s+INTO\\s+`?(\\w+)`?"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch target = insert.match(statement);
    // Only INSERT INTO statements are rewritten; the captured table name, without backquotes, is
    // the table whose IDs are read.
    if (!target.hasMatch())
        return statement;
    const QList<bool> code = CodePositions(statement);
    QString translated;
    qsizetype from = 0;
    qint64 next = -1;
    for (QRegularExpressionMatchIterator it = generator.globalMatch(statement); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // A GEN_ID inside a quoted text or name is left as it is.
        if (!code.at(match.capturedStart()))
            continue;
        if (next < 0)
            next = central.GetValue(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM ") + target.captured(1)).toLongLong();
        // Steps add up within one statement: a highest ID of 41 and two GEN_ID(G, 1) give 42 and
        // then 43.
        next += match.captured(1).toLongLong();
        translated += statement.mid(from, match.capturedStart() - from) + QString::number(next);
        from = match.capturedEnd();
    }
    return translated + statement.mid(from);
}

} // namespace

QStringList CentralStatements(const QStringList &scriptLines)
{
    QStringList statements;
    // Joining first keeps a statement that spans lines whole, so pieces split only at the limit;
    // pieces of blanks alone, such as the text after the last limit, are dropped.
    for (const QString &piece : scriptLines.join(QStringLiteral("\r\n")).split(kStatementLimit))
        if (!IsBlankText(piece))
            statements << piece;
    return statements;
}

QString TranslateForCentral(TDMBase &central, const QString &statement, QString &skipped)
{
    static const QRegularExpression procedure(
        QStringLiteral("^\\s*EXECUTE\\s+PROCEDURE\\s+(\\w+)\\s*(\\(.*\\))?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Cleared first, so an empty skipped after the call means the answer is to be run.
    skipped.clear();
    const QRegularExpressionMatch call = procedure.match(statement);
    if (call.hasMatch()) {
        const QString name = call.captured(1);
        if (!central.StoredProcExists(name)) {
            skipped = QStringLiteral("Процедурата %1 не съществува в централната база данни.").arg(name);
            return {};
        }
        const QString arguments = call.captured(2);
        // The optional semicolon lies outside the captured arguments: "EXECUTE PROCEDURE P(1, 2);"
        // becomes "CALL P(1, 2)", and "EXECUTE PROCEDURE P" becomes "CALL P()".
        return QStringLiteral("CALL ") + name + (arguments.isEmpty() ? QStringLiteral("()") : arguments);
    }
    return WithGeneratedIds(central, statement);
}
