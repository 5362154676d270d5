#include "FirebirdScript.h"

#include <QRegularExpression>

namespace {

bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

// Where the piece starting at `from` ends: the position of the next
// `terminator` outside literals, quoted names and comments, or the end.
qsizetype FindTerminator(const QByteArray &script, qsizetype from, const QByteArray &terminator)
{
    qsizetype i = from;
    const qsizetype size = script.size();
    while (i < size) {
        const char c = script.at(i);
        if (c == '\'' || c == '"') {
            // A doubled quote inside stands for one and does not end the literal.
            for (++i; i < size; ++i)
                if (script.at(i) == c) {
                    if (i + 1 < size && script.at(i + 1) == c)
                        ++i;
                    else
                        break;
                }
            ++i;
        } else if (c == '/' && i + 1 < size && script.at(i + 1) == '*') {
            const qsizetype end = script.indexOf("*/", i + 2);
            i = end < 0 ? size : end + 2;
        } else if (c == '-' && i + 1 < size && script.at(i + 1) == '-') {
            const qsizetype end = script.indexOf('\n', i + 2);
            i = end < 0 ? size : end + 1;
        } else if (script.mid(i, terminator.size()) == terminator) {
            return i;
        } else {
            ++i;
        }
    }
    return size;
}

// The piece without its comments and outer blanks: empty for a piece that
// holds no statement.
QByteArray WithoutComments(const QByteArray &piece)
{
    QByteArray code;
    const qsizetype size = piece.size();
    for (qsizetype i = 0; i < size;) {
        const char c = piece.at(i);
        if (c == '/' && i + 1 < size && piece.at(i + 1) == '*') {
            const qsizetype end = piece.indexOf("*/", i + 2);
            i = end < 0 ? size : end + 2;
            code += ' ';
        } else if (c == '-' && i + 1 < size && piece.at(i + 1) == '-') {
            const qsizetype end = piece.indexOf('\n', i + 2);
            i = end < 0 ? size : end + 1;
            code += ' ';
        } else if (c == '\'' || c == '"') {
            const qsizetype start = i;
            for (++i; i < size; ++i)
                if (piece.at(i) == c) {
                    if (i + 1 < size && piece.at(i + 1) == c)
                        ++i;
                    else
                        break;
                }
            i = qMin(i + 1, size);
            code += piece.mid(start, i - start);
        } else {
            code += c;
            ++i;
        }
    }
    qsizetype first = 0;
    qsizetype last = code.size();
    while (first < last && IsBlank(code.at(first)))
        ++first;
    while (last > first && IsBlank(code.at(last - 1)))
        --last;
    return code.mid(first, last - first);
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
