/*
 * Deletes one request and all its rows on a best-effort basis. It runs a DELETE for each of the
 * eight copy tables, then one for ACTION_REQUEST_STATUS and one for the ACTION_REQUEST row, all
 * keyed by the request ID. Each statement runs on its own through the database module. A failure
 * is caught and logged under the caller's name, and one closing log entry is written only when
 * every statement succeeded.
 */
#include "ActionRequestRows.h"

#include "db/DMBase.h"
#include "foundation/ServicesData.h"

#include <array>

namespace {

// The request copy tables the system writes, keyed by ACTION_REQUEST_ID.
const std::array<QLatin1String, 8> kCopyTables = {
    QLatin1String("NOM_UPDATE_ARTICLE"),       QLatin1String("NOM_UPDATE_ARTICLE_NZOK"),
    QLatin1String("NOM_UPDATE_MEASURE"),       QLatin1String("NOM_UPDATE_SUBSTITUDE_ARTICLE"),
    QLatin1String("NOM_UPDATE_ARTICLE_GROUP"), QLatin1String("NOM_UPDATE_MEASURE_NAME"),
    QLatin1String("NOM_UPDATE_PRODUCER"),      QLatin1String("NOM_UPDATE_SUPPLIER"),
};

} // namespace

void DiscardActionRequest(TDMBase &db, qint32 actionRequestID, const QString &sender)
{
    QStringList statements;
    for (const QLatin1String &table : kCopyTables)
        statements << QStringLiteral("DELETE FROM %1 WHERE ACTION_REQUEST_ID = %2").arg(table).arg(actionRequestID);
    // The request row is deleted last, after every table that refers to it by ACTION_REQUEST_ID.
    statements << QStringLiteral("DELETE FROM ACTION_REQUEST_STATUS WHERE ACTION_REQUEST_ID = %1").arg(actionRequestID)
               << QStringLiteral("DELETE FROM ACTION_REQUEST WHERE ID = %1").arg(actionRequestID);
    // Each statement is tried even when an earlier one failed: the request row above all must go.
    bool complete = true;
    for (const QString &statement : statements) {
        try {
            db.ExecSQL(statement);
        } catch (const std::exception &e) {
            complete = false;
            LogMessage(sender, QStringLiteral("Непълната заявка %1 не беше изтрита напълно: %2")
                                   .arg(actionRequestID)
                                   .arg(QString::fromUtf8(e.what())));
        }
    }
    if (complete)
        LogMessage(sender, QStringLiteral("Непълната заявка %1 е изтрита.").arg(actionRequestID));
}
