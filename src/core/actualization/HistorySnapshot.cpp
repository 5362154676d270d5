// History snapshots: after a drug, drug-disease or disease list each pharmacy
// copies its updated table into the history table of the file's half month.
// The central database records only the period.
#include "ActualizationNZOK.h"

#include "history/HistoryPeriods.h"

namespace {

// The pharmacy databases' key of a period, found or made by their procedure;
// `ending` follows the closing parenthesis.
QString PeriodKey(const THistoryPeriod &period, const QString &ending)
{
    // Appends `ending` to the procedure's select of the period key. "; " closes a delete, and "
    // \r\n" lets the FROM of an insert follow.
    return PeriodIdSelect(period.StartDate, period.EndDate) + ending;
}

// The select list stops after "AN.IS_FULLY_PAID," with a trailing comma. QueueSnapshot adds the
// period key as the value of NHIF_PERIOD_ID, then "FROM ARTICLE_NZOK AN;".
const QString kArticleInsert = QStringLiteral(
    "INSERT INTO NHIF_ART_NZOK_HIST \r\n( \r\nID, \r\nPRESCRIPTION_TYPE_ID, \r\nNZOK_CODE, \r\nNZOK_GROUP, \r\n"
    "QUANTITY_PER_PACK, \r\nMAX_PRICE, \r\nREINBURSEMENT, \r\nMAX_PRICE_OLD, \r\nREINBURSEMENT_OLD, \r\n"
    "MIN_RESERVE_NZOK, \r\nMIN_RESERVE_NZOK_MEASURE_ID, \r\nMAX_RESERVE_NZOK, \r\nIS_FREE, \r\nHAS_STICKER, \r\n"
    "IS_DIVISIBLE, \r\nDAY_DOSE_ALLOWED, \r\nIS_ACTIVE, \r\nNZOK_SHELF_ID, \r\nIS_STANDALONE, \r\n"
    "IS_CONTROLLED_DOSE, \r\nMIN_AGE, \r\nMAX_AGE, \r\nQUANTITY_LEFT_SALE_NZOK, \r\nDEFAULT_DISCOUNT_NZOK, \r\n"
    "PRESCRIPTION_PERIOD, \r\nPRODUCT_GROUP_ID, \r\nMEDICAL_ARTICLE_TYPE_ID, \r\nIS_FULLY_PAID, \r\n"
    "NHIF_PERIOD_ID \r\n) \r\nSELECT \r\nGEN_ID(NHIF_ART_NZOK_HIST_ID, 1), \r\nAN.PRESCRIPTION_TYPE_ID, \r\n"
    "AN.NZOK_CODE, \r\nAN.NZOK_GROUP, \r\nAN.QUANTITY_PER_PACK, \r\nAN.MAX_PRICE, \r\nAN.REINBURSEMENT, \r\n"
    "AN.MAX_PRICE_OLD, \r\nAN.REINBURSEMENT_OLD, \r\nAN.MIN_RESERVE_NZOK, \r\nAN.MIN_RESERVE_NZOK_MEASURE_ID, \r\n"
    "AN.MAX_RESERVE_NZOK, \r\nAN.IS_FREE, \r\nAN.HAS_STICKER, \r\nAN.IS_DIVISIBLE, \r\nAN.DAY_DOSE_ALLOWED, \r\n"
    "AN.IS_ACTIVE, \r\nAN.NZOK_SHELF_ID, \r\nAN.IS_STANDALONE, \r\nAN.IS_CONTROLLED_DOSE, \r\nAN.MIN_AGE, \r\n"
    "AN.MAX_AGE, \r\nAN.QUANTITY_LEFT_SALE_NZOK, \r\nAN.DEFAULT_DISCOUNT_NZOK, \r\nAN.PRESCRIPTION_PERIOD, \r\n"
    "AN.PRODUCT_GROUP_ID, \r\nAN.MEDICAL_ARTICLE_TYPE_ID, \r\nAN.IS_FULLY_PAID, \r\n");

} // namespace

// The leading :: calls the free function of the same name, not this member. Otherwise the call
// would recurse.
void TActualizationNZOK::RecordPeriod(const QDate &first, const QDate &last)
{
    ::RecordPeriod(m_db, first, last);
}

// The date picks its half month, and the period is recorded in the central database at once. The
// delete and the re-insert go only to the pharmacy queue, so each pharmacy replaces that period's
// rows with a copy of its current table. Deleting first means a second list in the same half month
// replaces the copy instead of doubling it.
void TActualizationNZOK::QueueSnapshot(const QDate &date, const QString &deleteText, const QString &insertText,
                                       const QString &closingText)
{
    const THistoryPeriod period = HalfMonthPeriod(date);
    RecordPeriod(period.StartDate, period.EndDate);
    QueuePharmacyStatement(deleteText + PeriodKey(period, QStringLiteral("; ")));
    QueuePharmacyStatement(insertText + PeriodKey(period, QStringLiteral(" \r\n")) + closingText);
}

void TActualizationNZOK::SnapshotArticleNZOK(const QDate &date)
{
    // The insert text and the closing FROM come from kArticleInsert and the last argument; the
    // period key goes between them.
    QueueSnapshot(date, QStringLiteral("DELETE FROM NHIF_ART_NZOK_HIST WHERE NHIF_PERIOD_ID = "), kArticleInsert,
                  QStringLiteral("FROM ARTICLE_NZOK AN;"));
}

void TActualizationNZOK::SnapshotDrugDisease(const QDate &date)
{
    // The select ends with a comma, so the period key becomes NHIF_PERIOD_ID before "FROM
    // DRUG_DISEASE DD;".
    QueueSnapshot(date, QStringLiteral("DELETE FROM NHIF_DRUG_DIS_HIST WHERE NHIF_PERIOD_ID = "),
                  QStringLiteral("  INSERT INTO NHIF_DRUG_DIS_HIST (ID, MKB, NZOK_CODE, NHIF_PERIOD_ID) \r\n"
                                 "  SELECT GEN_ID(NHIF_DRUG_DIS_HIST_ID, 1), DD.MKB, DD.NZOK_CODE, "),
                  QStringLiteral("  FROM DRUG_DISEASE DD;"));
}

void TActualizationNZOK::SnapshotDiseases(const QDate &date)
{
    // As with the other lists, the period key is the last selected value and fills NHIF_PERIOD_ID.
    QueueSnapshot(date, QStringLiteral("DELETE FROM NHIF_DIS_HIST WHERE NHIF_PERIOD_ID = "),
                  QStringLiteral("INSERT INTO NHIF_DIS_HIST (ID,MKB,NAME,IS_ACTIVE,IS_CHRONIC, NHIF_PERIOD_ID) \r\n"
                                 "SELECT GEN_ID(NHIF_DIS_HIST_ID, 1), D.MKB, D.NAME, D.IS_ACTIVE, D.IS_CHRONIC, "),
                  QStringLiteral(" FROM DISEASE D; "));
}
