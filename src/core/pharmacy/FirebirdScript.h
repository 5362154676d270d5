#pragma once

#include <QByteArray>
#include <QList>

// One statement of a Firebird script, as its Windows-1251 bytes were written.
struct TFirebirdStatement
{
    QByteArray text;       // the statement without its terminator
    QByteArray terminator; // the terminator in force where it stands (";" unless a SET TERM changed it)
    QByteArray newTerminator; // the terminator an isql "SET TERM" command puts in force; empty for other statements

    // The terminator in force after this statement.
    const QByteArray &TerminatorAfter() const { return newTerminator.isEmpty() ? terminator : newTerminator; }
};

// Splits a pharmacy script into its statements at the terminator, which ends
// a statement only outside string literals ('...' with '' inside), quoted
// names ("..."), and comments (/* */ and -- to the end of the line); so
// statements may span lines and hold the terminator in a literal. "SET TERM
// new old" changes the terminator for what follows. Text after the last
// terminator is a last statement; pieces of blanks and comments only are
// dropped.
QList<TFirebirdStatement> SplitFirebirdScript(const QByteArray &script);
