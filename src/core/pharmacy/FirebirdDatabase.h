#pragma once

#include "FirebirdScript.h"

#include <QList>
#include <QString>
#include <QStringList>

// A statement of a script that Firebird refused.
struct TFirebirdFailure
{
    int statement = 0;     // 1-based number of the statement in its script; 0 when none is to blame
    QString text;          // the statement, without outer blanks
    QString message;       // Firebird's message
};

// "Оператор N: <statement>" and Firebird's message below it; the message
// alone when no statement is to blame.
QString FailureReport(const TFirebirdFailure &failure);

// The outcome of one script.
struct TFirebirdScriptResult
{
    int statementCount = 0;
    QList<TFirebirdFailure> failures;

    bool Succeeded() const { return failures.isEmpty(); }
    // The report of every failure, separated by blank lines.
    QString Report() const;
};

// A pharmacy's Firebird database file, opened directly by Firebird's
// embedded engine through the console tool isql-fb (no server, the user
// SYSDBA, no password). Every call runs one isql-fb process.
class TFirebirdDatabase
{
public:
    // `lockFolder`, when given, holds the engine's lock files (FIREBIRD_LOCK)
    // instead of the shared default; every process that opens the same file
    // must use the same one.
    explicit TFirebirdDatabase(QString fileName, QString lockFolder = {});

    const QString &FileName() const { return m_fileName; }

    // Creates the database file (dialect 3, WIN1251, writes not forced to
    // disk at every commit: for tests and rehearsals) and runs `schema` in it.
    // Raises EKCentralError with Firebird's messages when anything fails.
    void Create(const QByteArray &schema) const;
    // Runs the Windows-1251 script `script` statement by statement in one
    // transaction, committed at its end, and reports every statement that
    // failed with Firebird's message. Raises EKCentralError when isql-fb
    // cannot be run or the database cannot be opened.
    TFirebirdScriptResult RunScript(const QByteArray &script) const;
    // The rows of `select`, which gives `columns` columns, as texts in the
    // query's order; a NULL is a null QString.
    QList<QStringList> ReadRows(const QString &select, int columns) const;

    // The console tool, "isql-fb" unless KC_ISQL names another.
    static QString IsqlProgram();

private:
    // Runs isql-fb with `input`; `connect` opens the database file. Answers
    // the merged output and the exit code.
    QByteArray RunIsql(const QByteArray &input, bool connect, int &exitCode) const;
    // Runs one of Firebird's console tools and waits for it.
    QByteArray RunTool(const QString &program, const QStringList &arguments, int &exitCode) const;

    QString m_fileName;
    QString m_lockFolder;
};
