#pragma once

#include "NomStatement.h"

#include <QStringList>

class TArticle;

// Statements of an article in either form. Column "ID" is the article's ID,
// "ACTION_REQUEST_ID" its request; every other column is the property of that
// column, by the value rules of the article (empty optional texts, a drug
// type of a non-drug, a zero day dose in the literal form are NULL).
class TArticleStatement
{
public:
    TArticleStatement(const TArticle &article, bool literalForm) : m_article(article), m_literal(literalForm) {}

    // The values of `columns`; those in `nullColumns` are NULL.
    QList<TStatementValue> Values(const QStringList &columns, const QStringList &nullColumns = {}) const;
    // `head` ("INSERT INTO T (A,B)") followed by " VALUES (...)" for its columns.
    void ExecInsert(const QString &head, const QStringList &nullColumns = {}) const;
    // "UPDATE table SET" with one "COLUMN=value" line per column, lines
    // separated by `separator`, then `where` ("WHERE ID = ") and the ID.
    void ExecUpdate(const QString &table, const QStringList &columns, const QString &separator,
                    const QString &where) const;

private:
    TStatementValue ColumnValue(const QString &column) const;
    QString Placeholder(const TStatementValue &value) const;
    void Exec(const QString &sql, const QList<TStatementValue> &values) const;

    const TArticle &m_article;
    bool m_literal;
};

// The column names of an insert head "INSERT INTO T (A, B,C)".
QStringList InsertColumns(const QString &head);
