// One request opened: the two scripts of a system operation, or the
// NOM_UPDATE_* rows that carry a nomenclature object's copy.
#include "RequestStatus.h"

#include "RequestSources.h"
#include "business/NomEnums.h"
#include "business/SQLDataPack.h"
#include "db/DMBase.h"
#include "foundation/AppOptions.h"
#include "foundation/Errors.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// NOM_ID of a kind of request.
constexpr int NomID(TNomObjectType type)
{
    // Request kinds are numbered from 1: notArticle is 1, and so on.
    return int(type) + 1;
}

// 6, since notSQLDataPack is ordinal 5.
constexpr int kSystemOperation = NomID(notSQLDataPack);

// The copy tables of each kind of request, in the order they are shown.
QStringList CopyTables(int nomID)
{
    // Unknown kinds return no tables, which leaves the detail without copies.
    switch (nomID) {
    case NomID(notArticle):
        return {QStringLiteral("NOM_UPDATE_ARTICLE"), QStringLiteral("NOM_UPDATE_ARTICLE_NZOK"),
                QStringLiteral("NOM_UPDATE_ARTICLE_INFO"), QStringLiteral("NOM_UPDATE_MEASURE"),
                QStringLiteral("NOM_UPDATE_SUBSTITUDE_ARTICLE")};
    case NomID(notArticleGroup):
        return {QStringLiteral("NOM_UPDATE_ARTICLE_GROUP")};
    case NomID(notSupplier):
        return {QStringLiteral("NOM_UPDATE_SUPPLIER")};
    case NomID(notProducer):
        return {QStringLiteral("NOM_UPDATE_PRODUCER")};
    case NomID(notMeasureName):
        return {QStringLiteral("NOM_UPDATE_MEASURE_NAME")};
    default:
        return {};
    }
}

QString FieldText(const QVariant &value)
{
    // A SQL NULL is shown as the word NULL, never as an empty string.
    if (value.isNull())
        return QStringLiteral("NULL");
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString();
}

} // namespace

TRequestDetail TRequestStatusQuery::Detail(int id)
{
    // The integer id is formatted straight into the statement.
    QSqlQuery query = m_db.OpenQuery(QStringLiteral("SELECT ") + RowColumns +
                                     QStringLiteral(" FROM ACTION_REQUEST r WHERE r.ID = %1").arg(id));
    // A missing request is reported to the user as an EKCentralError.
    if (!query.next())
        throw EKCentralError(QStringLiteral("Няма заявка с номер %1.").arg(id));
    TRequestDetail detail;
    TRequestRow &row = detail.request;
    row = RowOf(query);
    // ReadCounts and Name work on lists, so the row is wrapped in one and copied back afterwards.
    QList<TRequestRow> rows{row};
    ReadCounts(rows);
    TRequestSources(m_db, m_options.NZOKUpdatesDir).Name(rows);
    row = rows.first();

    // System operations carry scripts instead of copy rows, so they return before the copy tables
    // are read.
    if (row.nomID == kSystemOperation) {
        detail.systemOperation = true;
        TSQLDataPack pack(m_db, m_options);
        try {
            pack.LoadFromNomUpdateTable(id);
            detail.firebirdScript = pack.SQLFB;
            detail.mySQLScript = pack.SQLMy;
        } catch (const EDatabaseError &) {
            throw;
        } catch (const EKCentralError &e) {
            detail.error = e.message();
        }
        return detail;
    }
    for (const QString &table : CopyTables(row.nomID)) {
        // Copy tables are read in the fixed order CopyTables gives.
        QSqlQuery copy = m_db.OpenQuery(QStringLiteral("SELECT * FROM %1 WHERE ACTION_REQUEST_ID = %2").arg(table).arg(id));
        TCopyTable rowsOfTable{table, {}};
        while (copy.next()) {
            const QSqlRecord record = copy.record();
            TCopyRow copyRow;
            // ACTION_REQUEST_ID is dropped, compared without case, because every row shares it.
            for (int i = 0; i < record.count(); ++i)
                if (record.fieldName(i).compare(QLatin1String("ACTION_REQUEST_ID"), Qt::CaseInsensitive) != 0)
                    copyRow.fields.append({record.fieldName(i), FieldText(copy.value(i))});
            rowsOfTable.rows.append(copyRow);
        }
        // Tables without rows for this request are left out.
        if (!rowsOfTable.rows.isEmpty())
            detail.copies.append(rowsOfTable);
    }
    return detail;
}

QString TRequestDetail::CopyText() const
{
    // An empty copy list gives a single message line, not an empty text.
    if (copies.isEmpty())
        return QStringLiteral("Заявката няма копие на обекта.\n");
    QString text;
    for (const TCopyTable &table : copies) {
        for (const TCopyRow &row : table.rows) {
            // The table name is repeated before each row, so a table with two rows shows its name
            // twice.
            text += table.table + QLatin1Char('\n');
            for (const auto &[name, value] : row.fields)
                text += QStringLiteral("  %1 = %2\n").arg(name, value);
        }
    }
    return text;
}
