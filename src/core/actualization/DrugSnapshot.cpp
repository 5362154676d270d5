/*
 * Loads every known drug into memory: the article, its NZOK row, its producer and its atomic
 * measure, read in one query. Each row keeps the query's column order, and FieldIndex maps a
 * column name to its position. An index from the collation key of the NZOK code to the row lets
 * Find work the same way the lookups compare codes. Open must run before Find or FieldIndex, and
 * each Open discards the previous rows.
 */
#include "DrugSnapshot.h"

#include "CollatedLookup.h"
#include "db/DMBase.h"

#include <QSqlQuery>
#include <QSqlRecord>

// The inner joins on producer and measure_name leave out any drug without a producer, or without
// an atomic measure whose name exists, because the left join gives a NULL measure name ID. Rows
// come sorted by NZOK code.
const QString kDrugSnapshotSql = QStringLiteral(
    "select \r\n  a.`ID` ARTICLE_ID, \r\n  a.`ATC_CODE`, \r\n  a.`GENERICA`, \r\n  an.`NZOK_CODE`, \r\n"
    "  a.`NAME` ARTICLE_NAME, \r\n  p.`NAME` PRODUCER_NAME, \r\n  a.`ACTIVE_QUANTITY`, \r\n"
    "  an.`QUANTITY_PER_PACK`, \r\n  m.factor QUANTITY_PER_PACK_ATOMIC, \r\n  upper(mn.`NAME`) MEASURE_NAME, \r\n"
    "  coalesce(a.`IS_DRUG`, 'F') IS_DRUG, \r\n  an.`MEDICAL_ARTICLE_TYPE_ID`, \r\n  an.`NZOK_GROUP`, \r\n"
    "  an.IS_FREE, \r\n  an.REINBURSEMENT, \r\n  an.`IS_FULLY_PAID`, \r\n  an.`IS_DIVISIBLE`, \r\n"
    "  an.`PRODUCT_GROUP_ID`, \r\n  p.`ID` PRODUCER_ID, \r\n  m.`ID` MEASURE_ID, \r\n  mn.`ID` MEASURE_NAME_ID \r\n"
    "from article a \r\ninner join article_nzok an on (an.`ID` = a.`ID`) \r\n"
    "inner join producer p on (p.`ID` = a.`PRODUCER_ID`) \r\n"
    "left outer join measure m on (m.`ARTICLE_ID` = a.`ID`) and (m.`IS_ATOMIC` = 'T') \r\n"
    "inner join measure_name mn on (mn.`ID` = m.`MEASURE_NAME_ID`) \r\norder by an.`NZOK_CODE`");

void TDrugSnapshot::Open(TDMBase &db)
{
    m_columns.clear();
    m_rows.clear();
    m_byCode.clear();
    QSqlQuery query = db.OpenQuery(kDrugSnapshotSql);
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        m_columns << record.fieldName(i);
    // The position of the code column, used to build the index.
    const int codeColumn = FieldIndex(QStringLiteral("NZOK_CODE"));
    while (query.next()) {
        TRow row(m_columns.size());
        for (int i = 0; i < int(row.size()); ++i)
            row[i] = query.value(i);
        // The first row of a code is the one a search meets first.
        if (!row[codeColumn].isNull()) {
            const QString key = CollationKey(row[codeColumn].toString());
            if (!m_byCode.contains(key))
                m_byCode.insert(key, qsizetype(m_rows.size()));
        }
        m_rows.push_back(std::move(row));
    }
}

const TDrugSnapshot::TRow *TDrugSnapshot::Find(const QString &code) const
{
    const auto it = m_byCode.constFind(CollationKey(code));
    // The pointer stays valid only until the next Open clears m_rows.
    return it == m_byCode.cend() ? nullptr : &m_rows[*it];
}
