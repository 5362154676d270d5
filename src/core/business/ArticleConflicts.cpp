// The checks an article passes before its insert request: barcodes and NZOK
// code not taken, no pending delete of its measure names or producer.
#include "Article.h"
#include "db/DMBase.h"
#include "foundation/PrintfFormat.h"
#include "foundation/ServicesData.h"

#include <QSqlQuery>

namespace {

// Every check query carries a %s for an extra condition that excludes the article itself; it is
// filled only for a stored article.
const QString kBarcodeInArticles = QStringLiteral(
    "SELECT COUNT(*) TOTAL_COUNT FROM ARTICLE WHERE ((BARCODE1 = :BARCODE1) OR (BARCODE2 = :BARCODE2)) %s");
const QString kCodeInArticles = QStringLiteral("SELECT COUNT(*) TOTAL_COUNT FROM ARTICLE_NZOK WHERE (NZOK_CODE = :NZOK_CODE) %s");
// Counts unprocessed requests with NOM_ID 1 whose article copy has the barcode in either barcode
// column.
const QString kBarcodeInRequests = QStringLiteral(
    "select \r\n  count(*) TOTAL_COUNT \r\nfrom action_request ar \r\n"
    "inner join nom_update_article nua on (nua.ACTION_REQUEST_ID = ar.id) \r\nwhere \r\n"
    "  (ar.IS_PROCESSED = 'F') and \r\n  (ar.NOM_ID = 1) and \r\n"
    "  ((nua.BARCODE1 = :BARCODE1) OR (nua.BARCODE2 = :BARCODE2)) %s ");
// The same count over the NZOK copy table, matched on NZOK_CODE.
const QString kCodeInRequests = QStringLiteral(
    "select \r\n  count(*) TOTAL_COUNT \r\nfrom action_request ar \r\n"
    "inner join nom_update_article_nzok nua on (nua.ACTION_REQUEST_ID = ar.id) \r\nwhere \r\n"
    "  (ar.IS_PROCESSED = 'F') and \r\n  (ar.NOM_ID = 1) and \r\n  (nua.NZOK_CODE = :NZOK_CODE) \r\n %s ");
// Returns the newest (highest ID) unprocessed, sync-required request whose NOM_KEY is one of the
// listed measure name IDs, as request ID and key.
const QString kMeasureNameDelete = QStringLiteral(
    "select \r\n  ar.`id` act_req_id, \r\n  ar.`NOM_KEY` act_req_nom_key \r\nfrom `action_request_status` ars \r\n"
    "inner join `action_request` ar on (ars.`action_request_id` = ar.`ID`) \r\n"
    "inner join `measure_name` mn on (mn.`ID`  = ar.`NOM_KEY`) \r\n"
    "where (ar.`is_processed` = 'F') and (ar.`sync_required` = 'T') and \r\n"
    "      (ar.`NOM_ID` = 5) and (ar.`ACTION_ID` = 3) and (ar.`NOM_KEY` in (%s)) \r\n"
    "order by ar.`ID` desc \r\nlimit 0,1");
// Finds any measure of an existing article that uses one of the listed names.
const QString kMeasureNameInUse = QStringLiteral(
    "select m.`id` from `measure` m inner join article a on (a.id = m.article_id) where m.`measure_name_id` in (%s) "
    "limit 0,1");
// The producer form of the query above, with the producer ID formatted as %d.
const QString kProducerDelete = QStringLiteral(
    "select \r\n  ar.`id` act_req_id, \r\n  ar.`NOM_KEY` act_req_nom_key \r\nfrom `action_request_status` ars \r\n"
    "inner join `action_request` ar on (ars.`action_request_id` = ar.`ID`) \r\n"
    "inner join `producer` p on (p.`id` = ar.`NOM_KEY`) \r\n"
    "where (ar.`is_processed` = 'F') and (ar.`sync_required` = 'T') and \r\n"
    "      (ar.`NOM_ID` = 4) and (ar.`ACTION_ID` = 3) and (ar.`NOM_KEY` = %d) \r\n"
    "order by ar.`ID` desc \r\nlimit 0,1");
const QString kProducerInUse = QStringLiteral("select `id` from `article` where `producer_id` = %d limit 0,1");

// The message takes CYR_NAME and the barcode in its two %s places.
const QString kBarcodeTaken = QStringLiteral(
    "Неуспешно създаване на заявка за добавяне на стока \"%s\", защото съществува друга стока в номенклатурата с "
    "баркод 1 или баркод 2 = \"%s\"!");

} // namespace

bool TArticle::CheckConflicts(bool skipLiveChecks)
{
    const bool stored = GetID() >= 0;
    // The count of a check query; `condition` follows in place of %s for a stored article.
    const auto count = [&](const QString &sql, const QString &condition,
                           const QList<std::pair<QString, QString>> &texts) {
        // For an unstored article (ID below 0) the %s is filled with an empty string and no ID
        // parameter is bound. A query without rows counts as 0.
        QSqlQuery query = DM().CreateQuery(FormatPrintf(sql, {stored ? condition : QString()}));
        for (const auto &[name, value] : texts)
            TDMBase::SetParam(query, name, value, TFieldType::ftString);
        if (stored)
            TDMBase::SetParam(query, QStringLiteral("ID"), GetID(), TFieldType::ftInteger);
        DM().ExecQuery(query);
        return query.next() ? query.value(0).toInt() : 0;
    };
    const auto barcodeFree = [&](const QString &sql, const QString &condition, const QString &barcode) {
        // An empty barcode passes without a query. The one barcode is bound to both BARCODE1 and
        // BARCODE2, so a match in either column of another row counts.
        if (barcode.isEmpty()
            || count(sql, condition, {{QStringLiteral("BARCODE1"), barcode}, {QStringLiteral("BARCODE2"), barcode}}) == 0)
            return true;
        LogMessage(ClassName(), FormatPrintf(kBarcodeTaken, {Text(afCYR_NAME), barcode}));
        return false;
    };
    const auto codeFree = [&](const QString &sql, const QString &condition, const QString &where) {
        const QString code = Text(afNZOK_CODE);
        // Same pattern for the NZOK code: an empty code passes, and `where` names the place
        // checked in the message.
        if (code.isEmpty() || count(sql, condition, {{QStringLiteral("NZOK_CODE"), code}}) == 0)
            return true;
        LogMessage(ClassName(), FormatPrintf(QStringLiteral("Неуспешно създаване на заявка за добавяне на стока \"%s\", "
                                                            "защото НЗОК код \"%s\" вече е зает %s!"),
                                             {Text(afCYR_NAME), code, where}));
        return false;
    };
    // Live tables exclude the article by its own ID; request copies exclude copies that carry the
    // same ID.
    const QString live = QStringLiteral(" AND (ID != :ID) ");
    const QString pending = QStringLiteral(" AND (nua.ID != :ID) ");
    // Checks run in a fixed order and stop at the first conflict, so one call logs at most one
    // message.
    if (!skipLiveChecks && !(barcodeFree(kBarcodeInArticles, live, Text(afBARCODE1))
                             && barcodeFree(kBarcodeInArticles, live, Text(afBARCODE2))))
        return false;
    if (!codeFree(kCodeInArticles, live, QStringLiteral("в номенклатурата")))
        return false;
    if (!barcodeFree(kBarcodeInRequests, pending, Text(afBARCODE1))
        || !barcodeFree(kBarcodeInRequests, pending, Text(afBARCODE2)))
        return false;
    if (!codeFree(kCodeInRequests, pending, QStringLiteral("в необработена заявка за стока")))
        return false;
    // With skipLiveChecks the measure-name and producer checks are not run.
    if (skipLiveChecks)
        return true;
    return MeasureNamesFree() && ProducerFree();
}

bool TArticle::MeasureNamesFree() const
{
    // An article without measures has no names to check.
    if (m_measures.empty())
        return true;
    // The IDs are joined into a comma list that goes straight into both IN clauses; a repeated
    // name is harmless there.
    QStringList ids;
    for (const TArticleMeasureRow &row : m_measures)
        ids << QString::number(row.MEASURE_NAME_ID);
    const QString list = ids.join(QLatin1Char(','));
    QSqlQuery request = DM().OpenQuery(FormatPrintf(kMeasureNameDelete, {list}));
    // A delete of a name that some article uses cannot succeed.
    if (!request.next() || DM().HasRecords(FormatPrintf(kMeasureNameInUse, {list})))
        return true;
    // The message shows the request's ID and its NOM_KEY, the measure name it targets.
    LogMessage(ClassName(), FormatPrintf(QStringLiteral("Съществува заявка за изтриване с код %d на мярка (ID=%d), която "
                                                        "е една от мерките на стоката, която желаете да добавите!"),
                                         {request.value(0).toInt(), request.value(1).toInt()}));
    return false;
}

bool TArticle::ProducerFree() const
{
    // There is no empty check here: the producer ID is formatted into both queries even when it is
    // the cleared value 0.
    const int producer = Int(afPRODUCER_ID);
    QSqlQuery request = DM().OpenQuery(FormatPrintf(kProducerDelete, {producer}));
    // As with measure names, a producer that some article still uses passes.
    if (!request.next() || DM().HasRecords(FormatPrintf(kProducerInUse, {producer})))
        return true;
    LogMessage(ClassName(), FormatPrintf(QStringLiteral("Съществува заявка за изтриване с код %d на производител (ID=%d), "
                                                        "който е избран на стоката, която желаете да добавите!"),
                                         {request.value(0).toInt(), producer}));
    return false;
}
