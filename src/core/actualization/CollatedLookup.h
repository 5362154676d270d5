#pragma once

#include <QHash>
#include <QSet>
#include <QString>

class TDMBase;

// The key under which the central database's cp1251_general_ci collation
// takes two texts for equal: letter case and trailing blanks do not count.
QString CollationKey(const QString &text);

// The key of a row of several text columns: each column's CollationKey, so
// that the row matches exactly where "A = :A AND B = :B" would.
QString CollationKey(const QStringList &texts);

// Text columns read once into memory, so that a list file asks the central
// database once instead of once per record; texts are compared as the
// database compares them, and a NULL equals nothing (not even an empty
// text), as in "COLUMN = :VALUE".
class TCollatedSet
{
public:
    // Reads every row of `sql`: its columns make the key; a row with a NULL
    // column is left out.
    void Load(TDMBase &db, const QString &sql);
    bool Contains(const QString &text) const { return m_keys.contains(CollationKey(text)); }
    // A row of several columns, in the order of the query.
    bool Contains(const QStringList &texts) const { return m_keys.contains(CollationKey(texts)); }
    void Insert(const QString &text) { m_keys.insert(CollationKey(text)); }

private:
    QSet<QString> m_keys;
};

// Text → ID read once; the first row of a key wins, as a lookup without an
// order answers the row it meets first (rows are read in ID order).
class TCollatedMap
{
public:
    // Reads (ID, text) rows of `sql`; a NULL text is left out.
    void Load(TDMBase &db, const QString &sql);
    // The ID of `text`, or -1.
    int Find(const QString &text) const { return m_ids.value(CollationKey(text), -1); }
    // Records an ID the file created, unless the key is known already.
    void Insert(const QString &text, int id);

private:
    QHash<QString, int> m_ids;
};
