/*
 * Builds and runs the INSERT and UPDATE statements that store an article, either with named
 * parameters or with values written into the SQL text. Each column name, parsed from an insert
 * head or given as an update list, is mapped to an article field by FieldOfColumn. ColumnValue
 * reads that field and applies the NULL rules. Placeholder then turns each value into ":NAME" or
 * an SQL literal. Exec binds the values and runs the query at once in parameter form, but only
 * queues the text in literal form.
 */
#include "ArticleStatement.h"

#include "Article.h"
#include "db/DMBase.h"
#include "foundation/Errors.h"
#include "foundation/SqlText.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace {

// A typed null lets a bound parameter keep its SQL type even without a value.
QVariant NullOf(QMetaType::Type type)
{
    return QVariant(QMetaType(type));
}

// Flags and texts both travel as strings.
TFieldType FieldTypeOf(TArticleKind kind)
{
    switch (kind) {
    case TArticleKind::Integer: return TFieldType::ftInteger;
    case TArticleKind::Double: return TFieldType::ftFloat;
    case TArticleKind::Money: return TFieldType::ftCurrency;
    default: return TFieldType::ftString;
    }
}

// Currency and string types both fall to a string null.
QVariant NullOfType(TFieldType type)
{
    switch (type) {
    case TFieldType::ftInteger: return NullOf(QMetaType::Int);
    case TFieldType::ftFloat: return NullOf(QMetaType::Double);
    default: return NullOf(QMetaType::QString);
    }
}

// Linear search over every field. A column that no field owns throws instead of being skipped.
TArticleField FieldOfColumn(const QString &column)
{
    for (int f = 0; f < afFieldCount; ++f)
        if (ArticleFieldInfo(TArticleField(f)).column == column)
            return TArticleField(f);
    throw EKCentralError(QStringLiteral("Unknown article column ") + column);
}

// Optional texts: NULL when empty.
bool IsOptionalText(TArticleField f)
{
    return f == afGENERICA || f == afATC_CODE || f == afACTIVE_QUANTITY || f == afDESCRIPTION || f == afBARCODE1
        || f == afBARCODE2;
}

} // namespace

// Takes the text between the first "(" and the last ")", splits it on commas, trims each name and
// drops backticks. For example, "INSERT INTO T (A, `B`,C)" gives A, B, C.
QStringList InsertColumns(const QString &head)
{
    const int open = head.indexOf(QLatin1Char('('));
    const QString list = head.mid(open + 1, head.lastIndexOf(QLatin1Char(')')) - open - 1);
    QStringList columns;
    for (const QString &column : list.split(QLatin1Char(',')))
        columns << column.trimmed().remove(QLatin1Char('`'));
    return columns;
}

// ID and ACTION_REQUEST_ID are not article fields, so they are answered before the lookup. The
// rules after the switch override its value in order. For example, DRUG_TYPE_ID 3 is NULL, and
// type 1 of an article without IS_DRUG is NULL too.
TStatementValue TArticleStatement::ColumnValue(const QString &column) const
{
    if (column == QLatin1String("ID"))
        return {column, TFieldType::ftInteger, m_article.GetID()};
    if (column == QLatin1String("ACTION_REQUEST_ID"))
        return {column, TFieldType::ftInteger, m_article.ActionRequestID};
    const TArticleField f = FieldOfColumn(column);
    const TArticleFieldInfo &info = ArticleFieldInfo(f);
    TStatementValue value{column, FieldTypeOf(info.kind), {}};
    switch (info.kind) {
    case TArticleKind::Integer: value.value = m_article.Int(f); break;
    case TArticleKind::Double: value.value = m_article.Double(f); break;
    case TArticleKind::Money: value.value = m_article.Money(f).ToText(); break;
    case TArticleKind::Flag: value.value = FlagText(m_article.Flag(f)); break;
    case TArticleKind::Text: value.value = TextValue(m_article.Text(f)); break;
    }
    if (IsOptionalText(f) && m_article.Text(f).isEmpty())
        value.value = NullOf(QMetaType::QString);
    if (f == afDRUG_TYPE_ID) {
        const int type = m_article.Int(f);
        if (!m_article.Flag(afIS_DRUG) || (type != 1 && type != 2))
            value.value = NullOf(QMetaType::Int);
    }
    // Only the literal form nulls a zero day dose; in parameter form the zero is sent.
    if (f == afDAY_DOSE_ALLOWED && m_literal && m_article.Money(f).Units() == 0)
        value.value = NullOf(QMetaType::QString);
    // In parameter form the ages go as rounded money text typed as currency. In literal form they
    // stay doubles, written by FloatToSQL.
    if ((f == afMIN_AGE || f == afMAX_AGE) && !m_literal)
        value = {column, TFieldType::ftCurrency, RoundMoney(m_article.Double(f)).ToText()};
    return value;
}

// Null columns are never looked up as fields, so they need not exist among the article fields.
// Their value is a string-typed null under a currency type.
QList<TStatementValue> TArticleStatement::Values(const QStringList &columns, const QStringList &nullColumns) const
{
    QList<TStatementValue> values;
    for (const QString &column : columns) {
        if (nullColumns.contains(column))
            values << TStatementValue{column, TFieldType::ftCurrency, NullOfType(TFieldType::ftCurrency)};
        else
            values << ColumnValue(column);
    }
    return values;
}

// In parameter form the name of the parameter equals the column name. In literal form a null value
// becomes the word Null whatever its type.
QString TArticleStatement::Placeholder(const TStatementValue &v) const
{
    if (!m_literal)
        return QLatin1Char(':') + v.name;
    if (v.value.isNull())
        return QStringLiteral("Null");
    switch (v.type) {
    case TFieldType::ftString: return SQLQuote(v.value.toString());
    case TFieldType::ftInteger: return QString::number(v.value.toInt());
    case TFieldType::ftFloat: return FloatToSQL(v.value.toDouble());
    default: return v.value.toString(); // money: its exact decimal text
    }
}

void TArticleStatement::Exec(const QString &sql, const QList<TStatementValue> &values) const
{
    TDMBase &dm = m_article.DM();
    if (m_literal) {
        dm.QueueSQL(sql); // TArticle::SaveToDB and SaveToNomUpdateTable see its error before they end
        return;
    }
    QSqlQuery query = dm.CreateQuery(sql);
    BindStatementValues(query, values);
    dm.ExecQuery(query);
}

void TArticleStatement::ExecInsert(const QString &head, const QStringList &nullColumns) const
{
    const QList<TStatementValue> values = Values(InsertColumns(head), nullColumns);
    QStringList placeholders;
    for (const TStatementValue &v : values)
        placeholders << Placeholder(v);
    Exec(head + QStringLiteral(" VALUES (") + placeholders.join(QStringLiteral(", ")) + QLatin1Char(')'), values);
}

void TArticleStatement::ExecUpdate(const QString &table, const QStringList &columns, const QString &separator,
                                   const QString &where) const
{
    // ID is appended last, so the loop leaves it out and it becomes the WHERE value. For example,
    // ("ARTICLE_NZOK", [A, B], "\r", "WHERE ID=") gives "UPDATE ARTICLE_NZOK
    // SET\rA=:A,\rB=:B\rWHERE ID=:ID".
    const QList<TStatementValue> values = Values(QStringList(columns) << QStringLiteral("ID"));
    QStringList lines;
    for (qsizetype i = 0; i + 1 < values.size(); ++i)
        lines << values.at(i).name + QLatin1Char('=') + Placeholder(values.at(i));
    const QString sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET") + separator
        + lines.join(QLatin1Char(',') + separator) + separator + where + Placeholder(values.last());
    Exec(sql, values);
}
