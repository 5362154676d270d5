#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class TDMBase;
class TFirebirdDatabase;

// The tables, columns and generators of one pharmacy database, read from its
// system tables.
struct TPharmacySchema
{
    QHash<QString, QStringList> columns; // table -> its columns in their order
    QStringList generators;

    static TPharmacySchema Read(const TFirebirdDatabase &database);
    bool HasTable(const QString &table) const { return columns.contains(table); }
};

// A central value of a column of type `columnType` as a Firebird literal:
// NULL, a number in the C locale, a date 'yyyy-MM-dd' (with the time for a
// date-time), or a quoted text.
QString FirebirdLiteral(const QVariant &value, int columnType = QMetaType::UnknownType);

// Statements that put central rows into a pharmacy database. Only the columns
// both databases have travel; texts are Windows-1251.
class TPharmacyRows
{
public:
    TPharmacyRows(TDMBase &central, const TPharmacySchema &schema);

    // INSERT statements for the central rows of `table` that `where` selects
    // (empty: every row), for a new database; `highestId`, when given, gets the
    // highest ID among them (0 when none).
    QByteArray Inserts(const QString &table, const QString &where, qint64 *highestId = nullptr) const;
    // Makes the pharmacy's rows of `table` whose `keyColumn` is `key` what the
    // central table holds: rows the central table no longer has are deleted,
    // the others inserted or updated by their ID.
    QByteArray Replacement(const QString &table, const QString &keyColumn, qint64 key) const;

private:
    // The columns `table` has in both databases, in the pharmacy's order.
    QStringList SharedColumns(const QString &table) const;
    // The central rows as lists of literals, the ID column's values in `ids`.
    QList<QStringList> Literals(const QString &table, const QStringList &columns, const QString &where,
                                QList<qint64> *ids) const;

    TDMBase &m_central;
    const TPharmacySchema &m_schema;
};
