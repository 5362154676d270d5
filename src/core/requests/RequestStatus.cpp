#include "RequestStatus.h"

#include "RequestSources.h"
#include "db/DMBase.h"
#include "foundation/AppOptions.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace {

QString IdList(const QList<int> &ids)
{
    QStringList texts;
    texts.reserve(ids.size());
    for (int id : ids)
        texts << QString::number(id);
    return texts.join(QLatin1Char(','));
}

// `column` is one of `ids` (ascending): a range when they follow one another.
QString IdSetCondition(const QString &column, const QList<int> &ids)
{
    if (ids.isEmpty())
        return QStringLiteral("(1 = 0)");
    if (ids.last() - ids.first() + 1 == ids.size())
        return QStringLiteral("(%1 BETWEEN %2 AND %3)").arg(column).arg(ids.first()).arg(ids.last());
    return QStringLiteral("(%1 IN (%2))").arg(column, IdList(ids));
}

} // namespace

QDate ParseRequestDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    QDate date = QDate::fromString(trimmed, QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid())
        date = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
    return date;
}

const QString TRequestStatusQuery::RowColumns =
    QStringLiteral("r.ID, r.ACTION_DATE, r.NOM_ID, r.ACTION_ID, r.REMARK, r.IS_PROCESSED, r.DEST_PHARM_ID");

TRequestRow TRequestStatusQuery::RowOf(const QSqlQuery &query)
{
    TRequestRow row;
    row.id = query.value(0).toInt();
    row.actionDate = query.value(1).toDateTime();
    row.nomID = query.value(2).toInt();
    row.actionID = query.value(3).toInt();
    row.remark = query.value(4).toString();
    row.processed = query.value(5).toString() == QLatin1String("T");
    row.destPharmID = query.value(6).isNull() ? 0 : query.value(6).toInt();
    return row;
}

TRequestStatusQuery::TRequestStatusQuery(TDMBase &db, const TOptions &options) : m_db(db), m_options(options) {}

QList<QPair<int, QString>> TRequestStatusQuery::Pharmacies()
{
    QList<QPair<int, QString>> pharmacies;
    QSqlQuery query = m_db.OpenQuery(QStringLiteral("SELECT ID, NAME FROM PHARMACY WHERE ID > 0 ORDER BY ID"));
    while (query.next())
        pharmacies.append({query.value(0).toInt(), query.value(1).toString()});
    return pharmacies;
}

// Every pharmacy that has status rows (also one no longer in PHARMACY), read
// from the (PHARM_ID, REQUEST_STATUS) index without touching its rows.
QList<int> TRequestStatusQuery::StatusPharmacies()
{
    QList<int> ids;
    QSqlQuery query = m_db.OpenQuery(QStringLiteral("SELECT DISTINCT PHARM_ID FROM ACTION_REQUEST_STATUS ORDER BY PHARM_ID"));
    while (query.next())
        ids << query.value(0).toInt();
    return ids;
}

// The WHERE clause on ACTION_REQUEST r. The waiting status rows are reached
// through the (PHARM_ID, REQUEST_STATUS) index one pharmacy at a time, so
// only rows still at 0 are read, however many were delivered.
QString TRequestStatusQuery::Conditions(const TRequestFilter &filter, const QList<int> &pharmacies)
{
    QStringList conditions;
    if (filter.since.isValid())
        conditions << QStringLiteral("(r.ACTION_DATE >= '%1')").arg(filter.since.toString(QStringLiteral("yyyy-MM-dd")));
    if (filter.pharmacyID != 0) {
        conditions << QStringLiteral("(r.ID IN (SELECT s.ACTION_REQUEST_ID FROM ACTION_REQUEST_STATUS s "
                                     "WHERE (s.PHARM_ID = %1)%2))")
                          .arg(filter.pharmacyID)
                          .arg(filter.pendingOnly ? QStringLiteral(" AND (s.REQUEST_STATUS = 0)") : QString());
    } else if (filter.pendingOnly) {
        QString waiting = QStringLiteral("(r.IS_PROCESSED IS NULL) OR (r.IS_PROCESSED <> 'T')");
        if (!pharmacies.isEmpty())
            waiting += QStringLiteral(" OR (r.ID IN (SELECT s.ACTION_REQUEST_ID FROM ACTION_REQUEST_STATUS s "
                                      "WHERE (s.PHARM_ID IN (%1)) AND (s.REQUEST_STATUS = 0)))")
                           .arg(IdList(pharmacies));
        conditions << QLatin1Char('(') + waiting + QLatin1Char(')');
    }
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

TRequestStatusReport TRequestStatusQuery::Read(const TRequestFilter &filter)
{
    TRequestStatusReport report;
    const QList<int> pharmacies = StatusPharmacies();
    const QString where = Conditions(filter, pharmacies);
    // One pharmacy's requests are counted on its status rows alone (one per
    // request), in the index, without a look at each request.
    const QString count =
        filter.pharmacyID != 0 && !filter.since.isValid()
            ? QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST_STATUS WHERE (PHARM_ID = %1)%2")
                  .arg(filter.pharmacyID)
                  .arg(filter.pendingOnly ? QStringLiteral(" AND (REQUEST_STATUS = 0)") : QString())
            : QStringLiteral("SELECT COUNT(*) FROM ACTION_REQUEST r") + where;
    report.total = m_db.GetValue(count).toInt();
    QString sql = QStringLiteral("SELECT ") + RowColumns + QStringLiteral(" FROM ACTION_REQUEST r") + where +
                  QStringLiteral(" ORDER BY r.ID DESC");
    if (filter.limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(filter.limit);
    QSqlQuery query = m_db.OpenQuery(sql);
    while (query.next())
        report.requests.append(RowOf(query));
    ReadCounts(report.requests);
    TRequestSources(m_db, m_options.NZOKUpdatesDir).Name(report.requests);
    report.pharmacies = ReadWaits(filter, pharmacies);
    return report;
}

// Delivered and waiting pharmacies of the requests shown, through the status
// rows' primary key (one short range per request).
void TRequestStatusQuery::ReadCounts(QList<TRequestRow> &rows)
{
    if (rows.isEmpty())
        return;
    QHash<int, TRequestRow *> byID;
    QList<int> ids;
    for (TRequestRow &row : rows) {
        byID.insert(row.id, &row);
        ids << row.id;
    }
    QSqlQuery query = m_db.OpenQuery(
        QStringLiteral("SELECT ACTION_REQUEST_ID, SUM(REQUEST_STATUS <> 0), SUM(REQUEST_STATUS = 0) "
                       "FROM ACTION_REQUEST_STATUS WHERE ACTION_REQUEST_ID IN (%1) GROUP BY ACTION_REQUEST_ID")
            .arg(IdList(ids)));
    while (query.next()) {
        TRequestRow *row = byID.value(query.value(0).toInt());
        row->delivered = query.value(1).toInt();
        row->notDelivered = query.value(2).toInt();
    }
}

// Per pharmacy: how many requests wait and the oldest of them. Every
// pharmacy of PHARMACY is listed, waiting or not, and so is a pharmacy that
// is gone from it while requests still wait for it.
QList<TPharmacyWait> TRequestStatusQuery::ReadWaits(const TRequestFilter &filter, const QList<int> &statusPharmacies)
{
    QMap<int, TPharmacyWait> waits;
    for (const auto &[id, name] : Pharmacies())
        if (filter.pharmacyID == 0 || filter.pharmacyID == id)
            waits[id] = TPharmacyWait{id, name, 0, 0, {}};
    QList<int> ids;
    for (int id : statusPharmacies)
        if (filter.pharmacyID == 0 || filter.pharmacyID == id)
            ids << id;
    if (ids.isEmpty())
        return waits.values();
    QString sql = QStringLiteral("SELECT s.PHARM_ID, COUNT(*), MIN(s.ACTION_REQUEST_ID) FROM ACTION_REQUEST_STATUS s "
                                 "WHERE (s.PHARM_ID IN (%1)) AND (s.REQUEST_STATUS = 0)")
                      .arg(IdList(ids));
    // The requests since the day, by number: the waiting rows are then
    // chosen in the index, without a look at each request's date.
    if (filter.since.isValid()) {
        QList<int> since;
        QSqlQuery sinceQuery = m_db.OpenQuery(
            QStringLiteral("SELECT ID FROM ACTION_REQUEST WHERE ACTION_DATE >= '%1' ORDER BY ID")
                .arg(filter.since.toString(QStringLiteral("yyyy-MM-dd"))));
        while (sinceQuery.next())
            since << sinceQuery.value(0).toInt();
        sql += QStringLiteral(" AND ") + IdSetCondition(QStringLiteral("s.ACTION_REQUEST_ID"), since);
    }
    sql += QStringLiteral(" GROUP BY s.PHARM_ID");
    QSqlQuery query = m_db.OpenQuery(sql);
    QList<int> oldest;
    while (query.next()) {
        TPharmacyWait &wait = waits[query.value(0).toInt()];
        wait.pharmacyID = query.value(0).toInt();
        wait.waiting = query.value(1).toInt();
        wait.oldestID = query.value(2).toInt();
        oldest << wait.oldestID;
    }
    if (!oldest.isEmpty()) {
        QHash<int, QDateTime> dates;
        QSqlQuery dateQuery =
            m_db.OpenQuery(QStringLiteral("SELECT ID, ACTION_DATE FROM ACTION_REQUEST WHERE ID IN (%1)").arg(IdList(oldest)));
        while (dateQuery.next())
            dates.insert(dateQuery.value(0).toInt(), dateQuery.value(1).toDateTime());
        for (TPharmacyWait &wait : waits)
            wait.oldestDate = dates.value(wait.oldestID);
    }
    return waits.values();
}
