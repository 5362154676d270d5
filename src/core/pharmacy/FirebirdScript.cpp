#include "FirebirdScript.h"

#include <QRegularExpression>

namespace {

// What starts at `i`: a literal or quoted name ('...' or "...", a doubled
// quote inside standing for one), a comment (/* */ or -- to the end of the
// line) or code. Answers the position after the literal or comment, or `i`
// for code; `comment` tells a comment.
qsizetype SkipLiteralOrComment(const QByteArray &text, qsizetype i, bool &comment)
{
    const qsizetype size = text.size();
    const char c = text.at(i);
    comment = false;
    if (c == '\'' || c == '"') {
        for (++i; i < size; ++i)
            if (text.at(i) == c) {
                if (i + 1 < size && text.at(i + 1) == c)
                    ++i;
                else
                    break;
            }
        return qMin(i + 1, size);
    }
    const char next = i + 1 < size ? text.at(i + 1) : '\0';
    if ((c == '/' && next == '*') || (c == '-' && next == '-')) {
        comment = true;
        const qsizetype end = c == '/' ? text.indexOf("*/", i + 2) : text.indexOf('\n', i + 2);
        return end < 0 ? size : end + (c == '/' ? 2 : 1);
    }
    return i;
}

// Where the piece starting at `from` ends: the position of the next
// `terminator` outside literals, quoted names and comments, or the end.
qsizetype FindTerminator(const QByteArray &script, qsizetype from, const QByteArray &terminator)
{
    bool comment = false;
    for (qsizetype i = from; i < script.size();) {
        const qsizetype after = SkipLiteralOrComment(script, i, comment);
        if (after > i)
            i = after;
        else if (script.mid(i, terminator.size()) == terminator)
            return i;
        else
            ++i;
    }
    return script.size();
}

// The piece without its comments and outer blanks: empty for a piece that
// holds no statement.
QByteArray WithoutComments(const QByteArray &piece)
{
    QByteArray code;
    bool comment = false;
    for (qsizetype i = 0; i < piece.size();) {
        const qsizetype after = SkipLiteralOrComment(piece, i, comment);
        if (after == i)
            code += piece.at(i++);
        else {
            code += comment ? QByteArray(" ") : piece.mid(i, after - i);
            i = after;
        }
    }
    return code.trimmed();
}

} // namespace

QList<TFirebirdStatement> SplitFirebirdScript(const QByteArray &script)
{
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QList<TFirebirdStatement> statements;
    QByteArray terminator(";");
    for (qsizetype start = 0; start < script.size();) {
        const qsizetype end = FindTerminator(script, start, terminator);
        const QByteArray piece = script.mid(start, end - start);
        start = end + terminator.size();
        const QByteArray code = WithoutComments(piece);
        if (code.isEmpty())
            continue;
        TFirebirdStatement statement{piece, terminator, {}};
        const QRegularExpressionMatch match = setTerm.match(QString::fromLatin1(code));
        if (match.hasMatch())
            statement.newTerminator = terminator = match.captured(1).toLatin1();
        statements << statement;
    }
    return statements;
}
