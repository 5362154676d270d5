#pragma once

#include <QHash>
#include <QSet>
#include <QString>

class TDMBase;

// The key under which the central database's cp1251_general_ci collation
// takes two texts for equal: letter case and trailing blanks do not count.
QString CollationKey(const QString &text);

// A text column read once into memory, so that a list file asks the central
// database once instead of once per record; texts are compared as the
// database compares them.
class TCollatedSet
{
public:
    // Reads the first column of every row of `sql`; a composite key is made
    // by the query itself (e.g. CONCAT_WS).
    void Load(TDMBase &db, const QString &sql);
    bool Contains(const QString &text) const { return m_keys.contains(CollationKey(text)); }
    void Insert(const QString &text) { m_keys.insert(CollationKey(text)); }

private:
    QSet<QString> m_keys;
};

// Text → ID read once; the first row of a key wins, as a lookup without an
// order answers the row it meets first (rows are read in ID order).
class TCollatedMap
{
public:
    // Reads (ID, text) rows of `sql`.
    void Load(TDMBase &db, const QString &sql);
    // The ID of `text`, or -1.
    int Find(const QString &text) const { return m_ids.value(CollationKey(text), -1); }
    // Records an ID the file created, unless the key is known already.
    void Insert(const QString &text, int id);

private:
    QHash<QString, int> m_ids;
};
