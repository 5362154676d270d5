/*
 * Builds comparison keys that treat texts as the central database's collation does, and loads
 * columns or ID and text pairs into sets and maps under those keys. Lookups then run in memory
 * instead of once per record.
 */
#include "CollatedLookup.h"

#include "db/DMBase.h"
#include "foundation/VariantHelpers.h"
#include "foundation/Win1251Text.h"

#include <QSqlRecord>

QString CollationKey(const QString &text)
{
    // Only spaces are stripped, not tabs, before upper-casing: "ab  " gives "AB".
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return UpperCaseWin1251(text.left(end));
}

QString CollationKey(const QStringList &texts)
{
    QStringList keys;
    for (const QString &text : texts)
        keys << CollationKey(text);
    // U+FFFF is no character of Windows-1251: it cannot stand in a column.
    return keys.join(QChar(0xFFFF));
}

void TCollatedSet::Load(TDMBase &db, const QString &sql)
{
    m_keys.clear();
    QSqlQuery query = db.OpenQuery(sql);
    const int columns = query.record().count();
    while (query.next()) {
        QStringList texts;
        // The loop stops at the first NULL, because texts then falls one short of i; the check
        // below then drops the row.
        for (int i = 0; i < columns && texts.size() == i; ++i)
            if (!query.value(i).isNull())
                texts << query.value(i).toString();
        if (texts.size() == columns)
            m_keys.insert(CollationKey(texts));
    }
}

void TCollatedMap::Load(TDMBase &db, const QString &sql)
{
    m_ids.clear();
    QSqlQuery query = db.OpenQuery(sql);
    // Column 0 is the ID and column 1 the text; an ID that cannot be read as an integer is stored
    // as -1.
    while (query.next())
        if (!query.value(1).isNull())
            Insert(query.value(1).toString(), VarToIntDef(query.value(0), -1));
}

void TCollatedMap::Insert(const QString &text, int id)
{
    const QString key = CollationKey(text);
    // The first ID seen for a key is kept; later rows and IDs added later do not replace it.
    if (!m_ids.contains(key))
        m_ids.insert(key, id);
}
