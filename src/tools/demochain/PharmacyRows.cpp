/*
 * Reads one pharmacy database's tables, columns and generators from its system tables, and turns
 * central rows into Firebird SQL for it. SharedColumns picks the columns both sides have. Literals
 * reads the central rows for them and renders each value through FirebirdLiteral. Inserts and
 * Replacement wrap those rows into statements encoded as Windows-1251. TPharmacyRows keeps only a
 * reference to the schema, which must outlive it.
 */
#include "PharmacyRows.h"

#include "db/DMBase.h"
#include "foundation/Cp1251.h"
#include "pharmacy/FirebirdDatabase.h"

#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

TPharmacySchema TPharmacySchema::Read(const TFirebirdDatabase &database)
{
    TPharmacySchema schema;
    // Only fields whose system flag is 0 or null are read, which leaves Firebird's own tables out.
    QList<QStringList> fields = database.ReadRows(
        QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME), RDB$FIELD_POSITION FROM RDB$RELATION_FIELDS "
                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
        3);
    // Sorting by table and then by position gives each table's columns in declared order.
    // Positions compare as numbers, so 10 follows 9 rather than 1.
    std::sort(fields.begin(), fields.end(), [](const QStringList &a, const QStringList &b) {
        return a.at(0) != b.at(0) ? a.at(0) < b.at(0) : a.at(2).toInt() < b.at(2).toInt();
    });
    for (const QStringList &field : std::as_const(fields))
        schema.columns[field.at(0)] << field.at(1);
    for (const QStringList &generator : database.ReadRows(
             QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"), 1))
        schema.generators << generator.at(0);
    return schema;
}

QString FirebirdLiteral(const QVariant &value, int columnType)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    // A decimal column may come as its text: written unquoted, digit for digit.
    bool number = false;
    // A numeric column whose value comes as text that parses, such as "12.50", is written as it
    // stands, so no digits are lost to double rounding. Text that does not parse falls through and
    // is quoted.
    value.toString().toDouble(&number);
    switch (columnType) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        if (value.typeId() == QMetaType::QString && number)
            return value.toString();
        break;
    default:
        break;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        // With 15 significant digits in 'g' form, 0.1 prints as 0.1 rather than with trailing
        // binary noise.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return QLatin1Char('\'') + value.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
    case QMetaType::QDateTime:
        return QLatin1Char('\'') + value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QLatin1Char('\'');
    default:
        // Every other type, booleans included, is quoted as text with each single quote doubled,
        // so O'Neil becomes 'O''Neil'.
        return QLatin1Char('\'') + value.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
}

TPharmacyRows::TPharmacyRows(TDMBase &central, const TPharmacySchema &schema)
    : m_central(central), m_schema(schema)
{}

QStringList TPharmacyRows::SharedColumns(const QString &table) const
{
    const QSqlRecord central = m_central.Con().record(table);
    QStringList shared;
    // Columns keep the pharmacy's order and stay only when the central table has a field of the
    // same name.
    for (const QString &column : m_schema.columns.value(table))
        if (central.indexOf(column) >= 0)
            shared << column;
    return shared;
}

QList<QStringList> TPharmacyRows::Literals(const QString &table, const QStringList &columns, const QString &where,
                                           QList<qint64> *ids) const
{
    QList<QStringList> rows;
    if (columns.isEmpty())
        return rows;
    const qsizetype idColumn = columns.indexOf(QStringLiteral("ID"));
    // Rows are sorted by ID when the columns include one, otherwise by the first column, so the
    // same data gives the same script each time.
    QSqlQuery query = m_central.OpenQuery(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                                              .arg(columns.join(QStringLiteral(", ")), table,
                                                   where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where,
                                                   idColumn >= 0 ? QStringLiteral("ID") : columns.first()));
    const QSqlRecord shape = query.record();
    while (query.next()) {
        QStringList literals;
        for (int i = 0; i < columns.size(); ++i)
            literals << FirebirdLiteral(query.value(i), shape.field(i).metaType().id());
        if (ids != nullptr && idColumn >= 0)
            *ids << query.value(int(idColumn)).toLongLong();
        rows << literals;
    }
    return rows;
}

QByteArray TPharmacyRows::Inserts(const QString &table, const QString &where, qint64 *highestId) const
{
    const QStringList columns = SharedColumns(table);
    QList<qint64> ids;
    QString script;
    for (const QStringList &row : Literals(table, columns, where, &ids))
        script += QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);\n")
                      .arg(table, columns.join(QStringLiteral(", ")), row.join(QStringLiteral(", ")));
    if (highestId != nullptr)
        *highestId = ids.isEmpty() ? 0 : *std::max_element(ids.cbegin(), ids.cend());
    return Cp1251::encode(script);
}

QByteArray TPharmacyRows::Replacement(const QString &table, const QString &keyColumn, qint64 key) const
{
    const QStringList columns = SharedColumns(table);
    // Without an ID column neither the keep list nor MATCHING (ID) can work, so the table gets no
    // statements.
    if (!columns.contains(QStringLiteral("ID")))
        return {};
    QList<qint64> ids;
    const QList<QStringList> rows = Literals(table, columns, QStringLiteral("%1 = %2").arg(keyColumn).arg(key), &ids);
    // For example, key 5 with central rows 11 and 12 gives DELETE ... WHERE (ARTICLE_ID = 5) AND
    // (ID NOT IN (11, 12)), then one UPDATE OR INSERT per row. With no central rows, every
    // pharmacy row of key 5 is deleted.
    QString script = QStringLiteral("DELETE FROM %1 WHERE (%2 = %3)").arg(table, keyColumn).arg(key);
    if (!ids.isEmpty()) {
        QStringList kept;
        for (const qint64 id : std::as_const(ids))
            kept << QString::number(id);
        script += QStringLiteral(" AND (ID NOT IN (%1))").arg(kept.join(QStringLiteral(", ")));
    }
    script += QStringLiteral(";\n");
    for (const QStringList &row : rows)
        script += QStringLiteral("UPDATE OR INSERT INTO %1 (%2) VALUES (%3) MATCHING (ID);\n")
                      .arg(table, columns.join(QStringLiteral(", ")), row.join(QStringLiteral(", ")));
    return Cp1251::encode(script);
}
