/*
 * Plays the delivery chain for a demonstration: each pass reads the unprocessed requests of the
 * central database in ID order, runs each one in its target pharmacy databases and in the central
 * database, and marks it processed. A request's central work and its marks share one central
 * transaction, while the pharmacy databases are bracketed by Keep, then Restore on failure or
 * Discard on success. The first failing request ends the pass, leaving it and the later ones
 * unprocessed for the next pass.
 */
#include "DemoChain.h"

#include "CentralStatements.h"
#include "ObjectRequests.h"
#include "business/SQLDataPack.h"
#include "db/DMBase.h"
#include "foundation/Errors.h"

#include <QFile>
#include <QSqlQuery>

#include <algorithm>

namespace {

// REQUEST_STATUS of a pharmacy that has the request.
constexpr int kDelivered = 1;

} // namespace

TDemoChain::TDemoChain(TDMBase &central, const TOptions &options, const QString &pharmacyFolder,
                       std::function<void(const QString &)> say)
    : m_central(central), m_options(options), m_pharmacies(central, pharmacyFolder), m_say(std::move(say))
{}

QList<TDemoChain::TRequest> TDemoChain::PendingRequests()
{
    // Nulls become 0 or empty texts, so a request without a destination gets 0, which Recipients
    // treats as every pharmacy.
    QSqlQuery query = m_central.OpenQuery(
        QStringLiteral("SELECT ID, NOM_ID, ACTION_ID, COALESCE(DEST_PHARM_ID, 0), COALESCE(REMARK, ''), "
                       "COALESCE(SYS_CMD, '') FROM ACTION_REQUEST WHERE IS_PROCESSED = 'F' ORDER BY ID"));
    QList<TRequest> requests;
    while (query.next())
        requests << TRequest{query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt(),
                             query.value(3).toInt(), query.value(4).toString(), query.value(5).toString()};
    return requests;
}

QList<int> TDemoChain::Recipients(const TRequest &request)
{
    QList<int> pharmacies;
    QSqlQuery query = m_central.OpenQuery(
        QStringLiteral("SELECT PHARM_ID FROM ACTION_REQUEST_STATUS WHERE (ACTION_REQUEST_ID = %1) AND (PHARM_ID > 0) "
                       "ORDER BY PHARM_ID")
            .arg(request.id));
    while (query.next()) {
        const int pharmacy = query.value(0).toInt();
        // A destination of 0 or less keeps each pharmacy that has a status row, and any other
        // destination only that one: rows 3, 5 and 7 with destination 5 give [5].
        if (request.destination <= 0 || pharmacy == request.destination)
            pharmacies << pharmacy;
    }
    return pharmacies;
}

TChainPass TDemoChain::ProcessPending(const std::function<bool()> &stop)
{
    TChainPass pass;
    // Comes before any pharmacy database is opened in this pass.
    m_pharmacies.RecoverInterrupted();
    // Every pharmacy has its database before the first request reaches one.
    QSqlQuery pharmacies = m_central.OpenQuery(QStringLiteral("SELECT ID FROM PHARMACY WHERE ID > 0 ORDER BY ID"));
    while (pharmacies.next())
        m_pharmacies.Database(pharmacies.value(0).toInt());
    for (const TRequest &request : PendingRequests()) {
        // The stop test runs only between requests, so a request that has started either finishes
        // or fails.
        if (stop && stop())
            break;
        const QList<int> recipients = Recipients(request);
        try {
            for (const int pharmacy : recipients)
                m_pharmacies.Database(pharmacy);
            // Keep precedes every pharmacy script of the request; the catch calls Restore and
            // success calls Discard, so each Keep is paired with exactly one of them.
            m_pharmacies.Keep(request.id, recipients);
            // The transaction opens after the pharmacy setup and covers both the request's central
            // work and its marks, so a failure leaves the request unmarked.
            m_central.StartTransaction();
            Process(request, recipients);
            MarkProcessed(request);
            m_central.CommitTransaction();
        } catch (const std::exception &e) {
            // Rolled back only while still open, since an object's own save may already have
            // committed it.
            if (m_central.InTransaction())
                m_central.RollbackTransaction();
            m_pharmacies.Restore();
            // The pass reports the failing request and stops, and the requests after it stay
            // pending.
            pass.failedRequest = request.id;
            pass.failure = QStringLiteral("Заявка %1 (%2) не е обработена:\n%3")
                               .arg(request.id)
                               .arg(request.remark, QString::fromUtf8(e.what()));
            return pass;
        }
        m_pharmacies.Discard();
        ++pass.processed;
        m_say(QStringLiteral("Заявка %1 (%2) е обработена; аптеки: %3.")
                  .arg(request.id)
                  .arg(request.remark, QString::number(recipients.size())));
    }
    return pass;
}

void TDemoChain::Process(const TRequest &request, const QList<int> &recipients)
{
    // The refusals come before anything runs, so a refused request changes no database; a NOM_ID
    // of 6 then chooses the script path over the object copy.
    if (!request.command.isEmpty())
        throw EKCentralError(QStringLiteral("Заявката носи системна команда, която демонстрационната верига не изпълнява:\n")
                            + request.command);
    if (request.actionId == 3)
        throw EKCentralError(QStringLiteral("Заявки за изтриване демонстрационната верига не изпълнява."));
    if (request.nomId == 6)
        RunSystemOperation(request, recipients);
    else
        RunObjectRequest(request, recipients);
}

void TDemoChain::RunSystemOperation(const TRequest &request, const QList<int> &recipients)
{
    TSQLDataPack pack(m_central, m_options);
    // The pharmacies receive the script file itself, byte for byte.
    QFile script(pack.FirebirdScriptFile(request.id));
    if (!script.open(QIODevice::ReadOnly))
        throw EKCentralError(QStringLiteral("Грешка при четене на файл: %1").arg(script.fileName()));
    const QByteArray firebird = script.readAll();
    // Pharmacies run before the central statements; a later central failure rolls back only the
    // central transaction, and ProcessPending then calls Restore for the pharmacies.
    for (const int pharmacy : recipients)
        RunInPharmacy(pharmacy, firebird, script.fileName());

    pack.LoadFromNomUpdateTable(request.id);
    for (const QString &statement : CentralStatements(pack.SQLMy)) {
        QString skipped;
        const QString central = TranslateForCentral(m_central, statement, skipped);
        // A statement with nothing to do centrally is reported and skipped, and the request can
        // still succeed.
        if (!skipped.isEmpty()) {
            m_say(QStringLiteral("Заявка %1: пропуснат в централната база данни: %2 (%3)")
                      .arg(request.id)
                      .arg(statement.trimmed(), skipped));
            continue;
        }
        try {
            m_central.ExecSQL(central);
        } catch (const std::exception &e) {
            // The message quotes the translated statement, so it shows what the central database
            // actually received.
            throw EKCentralError(QStringLiteral("Централна база данни:\n%1\n%2").arg(central.trimmed(), QString::fromUtf8(e.what())));
        }
    }
}

void TDemoChain::RunObjectRequest(const TRequest &request, const QList<int> &recipients)
{
    // Each pharmacy's replacement rows are built for the key of this saved copy.
    const qint32 key = SaveObjectCopy(m_central, m_options, request.nomId, request.id);
    // Some objects commit their own save: the marks still go together.
    if (!m_central.InTransaction())
        m_central.StartTransaction();
    for (const int pharmacy : recipients) {
        // Rows are built for each pharmacy from that pharmacy's own schema.
        const TPharmacyRows rows(m_central, m_pharmacies.Schema(pharmacy));
        QByteArray script;
        for (const TObjectTable &table : ObjectTables(request.nomId))
            script += rows.Replacement(table.table, table.keyColumn, key);
        // A pharmacy for which no table yields rows gets no script run.
        if (!script.isEmpty())
            RunInPharmacy(pharmacy, script, QStringLiteral("копие на обекта"));
    }
}

void TDemoChain::RunInPharmacy(int pharmacy, const QByteArray &script, const QString &what)
{
    const TFirebirdScriptResult result = m_pharmacies.Database(pharmacy).RunScript(script);
    // The message names the pharmacy number, its database file, what ran and the script report,
    // and the throw fails the whole request.
    if (!result.Succeeded())
        throw EKCentralError(QStringLiteral("Аптека %1 (%2), %3:\n%4")
                                .arg(pharmacy)
                                .arg(m_pharmacies.FileName(pharmacy), what, result.Report()));
}

void TDemoChain::MarkProcessed(const TRequest &request)
{
    QSqlQuery statuses = m_central.OpenQuery(
        QStringLiteral("SELECT PHARM_ID FROM ACTION_REQUEST_STATUS WHERE ACTION_REQUEST_ID = %1 ORDER BY PHARM_ID")
            .arg(request.id));
    QList<int> pharmacies;
    // All status rows are read here, without the PHARM_ID > 0 filter that Recipients uses, so
    // every row of the request gets the delivered mark.
    while (statuses.next())
        pharmacies << statuses.value(0).toInt();
    // A pharmacy outside a request's destination has nothing to receive: it is done with it too.
    for (const int pharmacy : std::as_const(pharmacies))
        m_central.ExecSQL(QStringLiteral("UPDATE ACTION_REQUEST_STATUS SET REQUEST_STATUS = %1, MODIFY_DATE = NOW() "
                                         "WHERE (ACTION_REQUEST_ID = %2) AND (PHARM_ID = %3)")
                              .arg(kDelivered)
                              .arg(request.id)
                              .arg(pharmacy));
    // The request itself is marked last, and both updates commit with the central transaction
    // opened in ProcessPending.
    m_central.ExecSQL(
        QStringLiteral("UPDATE ACTION_REQUEST SET IS_PROCESSED = 'T', PROCESS_DATE = NOW() WHERE ID = %1").arg(request.id));
}
