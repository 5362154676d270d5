// The request status as the console prints it: text or JSON.
#include "RequestStatus.h"

#include "updates/RunSummary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The text report uses this day-first format, as the operator reads dates.
const QString kMoment = QStringLiteral("dd.MM.yyyy hh:mm:ss");
// JSON moments use a year-first format, which sorts as text.
const QString kJsonMoment = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// An invalid moment, such as the oldest date of a pharmacy with nothing waiting, becomes JSON null
// rather than an empty string.
QJsonValue MomentJson(const QDateTime &moment)
{
    return moment.isValid() ? QJsonValue(moment.toString(kJsonMoment)) : QJsonValue();
}

} // namespace

QString TRequestStatusReport::Text() const
{
    // The header shows how many rows are listed against total, the number that match the filter;
    // total is larger when the filter's limit cuts the list.
    QString text = QStringLiteral("Заявки: %1 от %2 (най-новите първи)\n").arg(requests.size()).arg(total);
    for (const TRequestRow &row : requests) {
        // Kind and action are printed by name. The processed mark is added only when it is set, so
        // an unprocessed row ends with its waiting count.
        text += QStringLiteral("%1  %2  %3, %4  доставена: %5, чака: %6%7")
                    .arg(row.id)
                    .arg(row.actionDate.toString(kMoment), NomKindName(row.nomID), ActionName(row.actionID))
                    .arg(row.delivered)
                    .arg(row.notDelivered)
                    .arg(row.processed ? QStringLiteral(", обработена") : QString());
        // A destination of 0 means every pharmacy, so only a specific one is printed.
        if (row.destPharmID > 0)
            text += QStringLiteral("  за аптека %1").arg(row.destPharmID);
        if (!row.updateFile.isEmpty())
            text += QStringLiteral("  файл: ") + row.updateFile;
        if (!row.remark.isEmpty())
            text += QStringLiteral("  \"") + row.remark + QLatin1Char('"');
        text += QLatin1Char('\n');
    }
    text += QStringLiteral("Аптеки:\n");
    for (const TPharmacyWait &wait : pharmacies) {
        // A pharmacy that still has waiting rows but is gone from PHARMACY has no name, so it gets
        // a placeholder.
        const QString name = wait.name.isEmpty() ? QStringLiteral("(няма я в списъка на аптеките)") : wait.name;
        text += QStringLiteral("%1  %2  чакащи: %3").arg(wait.pharmacyID).arg(name).arg(wait.waiting);
        // An oldestID of 0 means nothing waits, so the oldest part is left out.
        if (wait.oldestID > 0)
            text += QStringLiteral(", най-старата: %1 от %2").arg(wait.oldestID).arg(wait.oldestDate.toString(kMoment));
        text += QLatin1Char('\n');
    }
    return text;
}

QString TRequestStatusReport::Json() const
{
    QJsonArray requestList;
    // Each request carries both its raw IDs and their names; a missing destination or update file
    // becomes null instead of 0 or "".
    for (const TRequestRow &row : requests)
        requestList.append(QJsonObject{
            {QStringLiteral("id"), row.id},
            {QStringLiteral("date"), MomentJson(row.actionDate)},
            {QStringLiteral("nom_id"), row.nomID},
            {QStringLiteral("action_id"), row.actionID},
            {QStringLiteral("kind"), NomKindName(row.nomID)},
            {QStringLiteral("action"), ActionName(row.actionID)},
            {QStringLiteral("remark"), row.remark},
            {QStringLiteral("processed"), row.processed},
            {QStringLiteral("dest_pharm_id"), row.destPharmID > 0 ? QJsonValue(row.destPharmID) : QJsonValue()},
            {QStringLiteral("update_file"), row.updateFile.isEmpty() ? QJsonValue() : QJsonValue(row.updateFile)},
            {QStringLiteral("delivered"), row.delivered},
            {QStringLiteral("not_delivered"), row.notDelivered}});
    QJsonArray pharmacyList;
    for (const TPharmacyWait &wait : pharmacies)
        pharmacyList.append(QJsonObject{
            {QStringLiteral("id"), wait.pharmacyID},
            {QStringLiteral("name"), wait.name},
            {QStringLiteral("waiting"), wait.waiting},
            {QStringLiteral("oldest_id"), wait.oldestID > 0 ? QJsonValue(wait.oldestID) : QJsonValue()},
            {QStringLiteral("oldest_date"), MomentJson(wait.oldestDate)}});
    // Total, requests and pharmacies form one indented document, returned as text decoded from its
    // UTF-8 bytes.
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("total"), total},
                                                       {QStringLiteral("requests"), requestList},
                                                       {QStringLiteral("pharmacies"), pharmacyList}})
                                 .toJson(QJsonDocument::Indented));
}
