// The Firebird script splitter: the statements are pieces of the script, in
// order and without overlap, each followed in the script by the terminator
// in force (or ending the script); none is only blanks and comments; and a
// terminated statement split again on its own (under ";") is that one
// statement, so a
// terminator inside a literal, a quoted name or a comment never splits it.
#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "pharmacy/FirebirdScript.h"

KC_FUZZ_TARGET(FirebirdScript)
{
    const QByteArray script = FuzzBytes(data, size);
    const QList<TFirebirdStatement> statements = SplitFirebirdScript(script);
    qsizetype position = 0;
    for (const TFirebirdStatement &statement : statements) {
        FuzzCheck(!statement.terminator.isEmpty(), "an empty terminator");
        FuzzCheck(!statement.text.trimmed().isEmpty(), "a blank statement");
        const qsizetype at = script.indexOf(statement.text, position);
        FuzzCheck(at >= 0, "a statement that is no piece of the script after the one before");
        const qsizetype end = at + statement.text.size();
        FuzzCheck(end == script.size() || script.mid(end, statement.terminator.size()) == statement.terminator,
                  "a statement not followed by its terminator");
        position = end;
        if (end < script.size() && statement.terminator == ";" && statement.newTerminator.isEmpty()) {
            const QList<TFirebirdStatement> again = SplitFirebirdScript(statement.text + ";");
            FuzzCheck(again.size() == 1 && again.first().text == statement.text,
                      "a statement splits again on its own: " + statement.text.toStdString());
        }
    }
    return 0;
}
