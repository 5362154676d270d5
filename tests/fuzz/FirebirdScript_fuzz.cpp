// The Firebird script splitter: the statements are pieces of the script, in
// order and without overlap, each followed in the script by the terminator
// in force (or ending the script); none is only blanks and comments; and a
// terminated statement split again on its own (under ";") is that one
// statement, so a
// terminator inside a literal, a quoted name or a comment never splits it.
#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "pharmacy/FirebirdScript.h"

#include <algorithm>

namespace {

// A text that puts `terminator` in force before `rest`, by way of an
// intermediate terminator found in neither.
QByteArray PutInForce(const QByteArray &terminator, const QByteArray &rest)
{
    for (const QByteArray via : {QByteArray("#kc#"), QByteArray("@kc@"), QByteArray("!kc!")})
        if (!terminator.contains(via) && !rest.contains(via))
            return "SET TERM " + via + " ;SET TERM " + terminator + " " + via;
    return {};
}

// Where the statement `text` stands after `from`: the first occurrence that
// only skipped pieces (blanks, comments, terminators) separate from `from`
// and that, followed by its terminator there, splits on its own (with that
// terminator in force) as that very statement: the same text inside a
// skipped comment or literal is not it.
qsizetype PieceAt(const QByteArray &script, const QByteArray &text, const QByteArray &terminator, qsizetype from)
{
    for (qsizetype at = script.indexOf(text, from); at >= 0; at = script.indexOf(text, at + 1)) {
        const bool last = at + text.size() == script.size();
        if (!last && script.mid(at + text.size(), terminator.size()) != terminator)
            continue;
        const QByteArray rest = script.mid(from, at - from) + text + (last ? QByteArray() : terminator);
        if (terminator == ";") {
            const QList<TFirebirdStatement> probe = SplitFirebirdScript(rest);
            if (probe.size() == 1 && probe.first().text == text)
                return at;
            continue;
        }
        const QByteArray inForce = PutInForce(terminator, rest);
        if (inForce.isEmpty())
            return at; // no way to put it in force: taken as it stands
        const QList<TFirebirdStatement> probe = SplitFirebirdScript(inForce + rest);
        if (probe.size() == 3 && probe.at(2).text == text)
            return at;
    }
    return -1;
}

} // namespace

KC_FUZZ_TARGET(FirebirdScript)
{
    const QByteArray script = FuzzBytes(data, size);
    const QList<TFirebirdStatement> statements = SplitFirebirdScript(script);
    qsizetype position = 0;
    for (const TFirebirdStatement &statement : statements) {
        FuzzCheck(!statement.terminator.isEmpty(), "an empty terminator");
        FuzzCheck(!statement.text.trimmed().isEmpty(), "a blank statement");
        const qsizetype at = PieceAt(script, statement.text, statement.terminator, position);
        FuzzCheck(at >= 0, "a statement that is no piece of the script after the one before");
        const qsizetype end = at + statement.text.size();
        FuzzCheck(end == script.size() || script.mid(end, statement.terminator.size()) == statement.terminator,
                  "a statement not followed by its terminator");
        position = std::min(end + statement.terminator.size(), script.size()); // past its terminator
        if (end < script.size() && statement.terminator == ";" && statement.newTerminator.isEmpty()) {
            const QList<TFirebirdStatement> again = SplitFirebirdScript(statement.text + ";");
            FuzzCheck(again.size() == 1 && again.first().text == statement.text,
                      "a statement splits again on its own: " + statement.text.toStdString());
        }
    }
    return 0;
}
