#include "CollatedLookup.h"

#include "db/DMBase.h"
#include "foundation/VariantHelpers.h"
#include "foundation/Win1251Text.h"

QString CollationKey(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return UpperCaseWin1251(text.left(end));
}

void TCollatedSet::Load(TDMBase &db, const QString &sql)
{
    m_keys.clear();
    QSqlQuery query = db.OpenQuery(sql);
    while (query.next())
        m_keys.insert(CollationKey(query.value(0).toString()));
}

void TCollatedMap::Load(TDMBase &db, const QString &sql)
{
    m_ids.clear();
    QSqlQuery query = db.OpenQuery(sql);
    while (query.next())
        Insert(query.value(1).toString(), VarToIntDef(query.value(0), -1));
}

void TCollatedMap::Insert(const QString &text, int id)
{
    const QString key = CollationKey(text);
    if (!m_ids.contains(key))
        m_ids.insert(key, id);
}
