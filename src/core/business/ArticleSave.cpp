// Saving an article into the live tables and into its request copy; loading
// the copy; deleting an article.
#include "Article.h"
#include "ArticleStatement.h"
#include "ArticleSubstitudes.h"
#include "db/DMBase.h"
#include "foundation/AppOptions.h"
#include "foundation/PrintfFormat.h"
#include "foundation/ServicesData.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The only ARTICLE columns an edit rewrites. Other columns, such as SHELF_ID, MAX_OVERRATE, the
// reserves and the measure references, keep their stored values. Each name must match an article
// field's column, or FieldOfColumn throws EKCentralError.
const QStringList kUpdateColumns = {
    QStringLiteral("GROUP_ID"), QStringLiteral("PRODUCER_ID"), QStringLiteral("NAME"), QStringLiteral("CYR_NAME"),
    QStringLiteral("GENERICA"), QStringLiteral("ATC_CODE"), QStringLiteral("ACTIVE_QUANTITY"),
    QStringLiteral("DESCRIPTION"), QStringLiteral("VAT"), QStringLiteral("BASE_PRICE"), QStringLiteral("IS_DRUG"),
    QStringLiteral("DRUG_TYPE_ID"), QStringLiteral("IS_MINISTRY_PRICE"), QStringLiteral("IS_INVENTORISED"),
    QStringLiteral("BARCODE1"), QStringLiteral("BARCODE2"), QStringLiteral("PRINT_BARCODE"),
    QStringLiteral("IS_SALABLE"), QStringLiteral("WITH_PRESCRIPTION_ONLY"), QStringLiteral("IS_MEDICINE")};

// Only the head is given: TArticleStatement::ExecInsert parses the column list and appends the
// VALUES part. ID is not listed, so the database generates it, and SaveToDB reads it back
// afterwards.
const QString kInsertArticle = QStringLiteral(
    "INSERT INTO ARTICLE (GROUP_ID, PRODUCER_ID, SALE_DEFAULT_MEASURE_ID, NAME, CYR_NAME, GENERICA, ATC_CODE, "
    "ACTIVE_QUANTITY, DESCRIPTION, VAT, MAX_OVERRATE, BASE_PRICE, MIN_RESERVE, MAX_RESERVE, MIN_RESERVE_MEASURE_ID, "
    "IS_DRUG, DRUG_TYPE_ID, IS_MINISTRY_PRICE, IS_INVENTORISED, BARCODE1, BARCODE2, PRINT_BARCODE, SHELF_ID, "
    "AUTO_DELIVERY_MEASURE_ID, IS_SALABLE, DEFAULT_DISCOUNT, WITH_PRESCRIPTION_ONLY, DEFAULT_DIRECT_SALE_PRICE, "
    "DEFAULT_NZOK_SALE_PRICE, IS_MEDICINE, DIRECT_SALE_MAX_PRICE)");

// ID is filled from the article's current ID, so this insert must run after the ARTICLE row has
// its ID.
const QString kInsertNZOK = QStringLiteral(
    "INSERT INTO ARTICLE_NZOK (ID,PRESCRIPTION_TYPE_ID,NZOK_CODE,NZOK_GROUP,QUANTITY_PER_PACK,MAX_PRICE,REINBURSEMENT,"
    "MAX_PRICE_OLD,REINBURSEMENT_OLD,MIN_RESERVE_NZOK,MAX_RESERVE_NZOK,MIN_RESERVE_NZOK_MEASURE_ID,IS_FREE,HAS_STICKER,"
    "IS_DIVISIBLE,DAY_DOSE_ALLOWED,IS_ACTIVE,NZOK_SHELF_ID,IS_STANDALONE,IS_CONTROLLED_DOSE,MIN_AGE,MAX_AGE, "
    "DEFAULT_DISCOUNT_NZOK, PRESCRIPTION_PERIOD, PRODUCT_GROUP_ID, MEDICAL_ARTICLE_TYPE_ID, IS_FULLY_PAID)");

// ACTION_REQUEST_ID comes from the article's ActionRequestID. SaveToNomUpdateTable passes
// QUANTITY_LEFT_DIRECT_SALE and LAST_DELIVERY_ITEM_SALE_PRICE as null columns, so they are written
// NULL without being looked up as fields.
const QString kCopyArticle = QStringLiteral(
    "INSERT INTO NOM_UPDATE_ARTICLE (ACTION_REQUEST_ID, ID, GROUP_ID, PRODUCER_ID, SALE_DEFAULT_MEASURE_ID, NAME, "
    "CYR_NAME, GENERICA, ATC_CODE, ACTIVE_QUANTITY, DESCRIPTION, VAT, MAX_OVERRATE, BASE_PRICE, MIN_RESERVE, "
    "MIN_RESERVE_MEASURE_ID, MAX_RESERVE, IS_DRUG, DRUG_TYPE_ID, IS_MINISTRY_PRICE, IS_INVENTORISED, BARCODE1, "
    "BARCODE2, PRINT_BARCODE, SHELF_ID, QUANTITY_LEFT_DIRECT_SALE, LAST_DELIVERY_ITEM_SALE_PRICE, "
    "AUTO_DELIVERY_MEASURE_ID, DEFAULT_DISCOUNT, DIRECT_SALE_MARGE, IS_SALABLE, WITH_PRESCRIPTION_ONLY, "
    "DEFAULT_DIRECT_SALE_PRICE, DEFAULT_NZOK_SALE_PRICE, IS_MEDICINE, DIRECT_SALE_MAX_PRICE)");

// QUANTITY_LEFT_SALE_NZOK is passed as a null column by SaveToNomUpdateTable, so it is always
// written NULL.
const QString kCopyNZOK = QStringLiteral(
    "INSERT INTO NOM_UPDATE_ARTICLE_NZOK (ACTION_REQUEST_ID, ID, PRESCRIPTION_TYPE_ID, NZOK_CODE, NZOK_GROUP, "
    "QUANTITY_PER_PACK, MAX_PRICE, REINBURSEMENT, MAX_PRICE_OLD, REINBURSEMENT_OLD, MIN_RESERVE_NZOK, "
    "MIN_RESERVE_NZOK_MEASURE_ID, MAX_RESERVE_NZOK, IS_FREE, HAS_STICKER, IS_DIVISIBLE, DAY_DOSE_ALLOWED, IS_ACTIVE, "
    "NZOK_SHELF_ID, IS_STANDALONE, IS_CONTROLLED_DOSE, MIN_AGE, MAX_AGE, QUANTITY_LEFT_SALE_NZOK, "
    "DEFAULT_DISCOUNT_NZOK, PRESCRIPTION_PERIOD, PRODUCT_GROUP_ID, MEDICAL_ARTICLE_TYPE_ID, IS_FULLY_PAID)");

// The request ID must be appended to the text. Both joins use the request ID alone, so the NZOK
// and info columns come back NULL when the request has no rows in those tables.
const QString kLoadCopy = QStringLiteral(
    "SELECT \r\n  A.*, AN.*, \r\n  AI.ADDITIONAL_INFO, AI.SHOW_INFO_DIRECT_SALE, AI.SHOW_INFO_SALE_NZOK \r\n"
    "FROM nom_update_article A \r\n"
    "LEFT OUTER JOIN nom_update_article_nzok AN ON (A.ACTION_REQUEST_ID=AN.ACTION_REQUEST_ID) \r\n"
    "LEFT OUTER JOIN nom_update_article_info AI ON (A.ACTION_REQUEST_ID = AI.ACTION_REQUEST_ID) \r\n"
    "WHERE A.ACTION_REQUEST_ID = ");

// Dependent rows are deleted first and the ARTICLE row last. DeleteFromDB replaces every "%0:d"
// with the ID, including both occurrences in the SUBSTITUDE_ARTICLE statement.
const QStringList kDeleteStatements = {
    QStringLiteral("DELETE FROM DENIAL WHERE ARTICLE_ID = %0:d;"),
    QStringLiteral("DELETE FROM SUBSTITUDE_ARTICLE WHERE (ARTICLE_ID = %0:d) OR (SUBSTITUDE_ARTICLE_ID = %0:d);"),
    QStringLiteral("DELETE FROM SUPPLIER_CODE WHERE ARTICLE_ID=%0:d;"),
    QStringLiteral("DELETE FROM MEASURE WHERE ARTICLE_ID=%0:d;"),
    QStringLiteral("DELETE FROM ARTICLE_NZOK WHERE ID=%0:d;"),
    QStringLiteral("DELETE FROM ARTICLE_INFO WHERE ID = %0:d;"),
    QStringLiteral("DELETE FROM INVENTORY_CHECK WHERE ARTICLE_ID = %0:d;"),
    QStringLiteral("DELETE FROM ARTICLE WHERE ID=%0:d;"),
};

// Builds the ARTICLE_NZOK update list from the columns of the fields from afNZOK_CODE up to, but
// not including, afADDITINAL_INFO, in enum order. This relies on those fields lying next to each
// other in the enum. ID is not in the list; ExecUpdate appends it for the WHERE clause.
QStringList NZOKColumns()
{
    QStringList columns;
    for (int f = afNZOK_CODE; f < afADDITINAL_INFO; ++f)
        columns << ArticleFieldInfo(TArticleField(f)).column;
    return columns;
}

} // namespace

// Returns whether the request copy was found. Measures are loaded only when nom_update_measure
// holds rows for the request, and only in that case is ActionRequestID set here.
bool TArticle::LoadFromNomUpdateTable(qint32 actionRequestID)
{
    const bool found = LoadFromRequestCopy(*this, kLoadCopy, actionRequestID);
    const int changes = DM().GetValue(QStringLiteral("select count(*) changes_total from nom_update_measure where "
                                                     "action_request_id = ")
                                      + QString::number(actionRequestID))
                            .toInt();
    // Setting MeasuresModified makes a later SaveToNomUpdateTable copy these measures again.
    if (changes > 0) {
        ActionRequestID = actionRequestID;
        LoadMeasuresOfRequest();
        TakeMeasureMembers();
        MeasuresModified = true; // as loaded: the article itself is unchanged
    } else {
        MeasuresModified = false;
    }
    return found;
}

// Returns false with errorText set when the article's row has disappeared or when any step throws.
// On success the order is: references checked, ARTICLE inserted or updated, ARTICLE_NZOK brought
// into line, then measures, measure references and substitutes saved, and queued writes flushed.
bool TArticle::SaveToDB(QString &errorText)
{
    errorText.clear();
    try {
        // The inventorised flag is stored as false on every save.
        SetValue(afIS_INVENTORISED, false);
        // An ID of -1 or any other negative value marks a new article, which gets inserted.
        IsExisting = GetID() >= 0;
        const bool stored =
            IsExisting && DM().HasRecords(QStringLiteral("SELECT ID FROM ARTICLE WHERE ID = ") + QString::number(GetID()));
        // A reference to a row that is not there falls back to the default;
        // one that already is the default needs no asking.
        const auto isAlready = [this](TArticleField f, int fallback) {
            // A null value never counts as the fallback, so it always goes to the existence query.
            // A value equal to the fallback skips the query.
            return !Value(f).isNull() && Int(f) == fallback;
        };
        // For example, producer 57 with no producer row becomes 0, while producer 0 needs no
        // query.
        if (!isAlready(afPRODUCER_ID, 0) && !DM().ProducerExists(Int(afPRODUCER_ID)))
            SetValue(afPRODUCER_ID, 0);
        if (!isAlready(afSHELF_ID, 1) && !DM().ShelfExists(Int(afSHELF_ID)))
            SetValue(afSHELF_ID, 1);
        if (!isAlready(afNZOK_SHELF_ID, 1) && !DM().ShelfExists(Int(afNZOK_SHELF_ID)))
            SetValue(afNZOK_SHELF_ID, 1);
        // This check comes after the fallbacks but before any statement, so nothing has been
        // written when it returns false.
        if (IsExisting && !stored) {
            // Its row was deleted meanwhile: nothing is written, and the caller learns it.
            errorText = FormatPrintf(QStringLiteral("Стоката с ID %d вече не съществува в централната база данни; "
                                                    "промените й не са записани."),
                                     {GetID()});
            LogMessage(ClassName(), errorText);
            return false;
        }
        // The literal form is used when parameters are off. Its statements are only queued and run
        // at FlushPending.
        const TArticleStatement statement(*this, !UseParameters());
        if (IsExisting) {
            LogMessage(ClassName(), QStringLiteral("Editing articleID = ") + QString::number(GetID()));
            // Rewrites only the kUpdateColumns. ExecUpdate appends the ID after "WHERE ID = ".
            statement.ExecUpdate(QStringLiteral("ARTICLE"), kUpdateColumns, QStringLiteral("\r"),
                                 QStringLiteral("WHERE ID = "));
            // Whether the NZOK row exists is re-read from the database on each edit rather than
            // taken from the object.
            NZOKRowExists =
                DM().HasRecords(QStringLiteral("SELECT ID FROM ARTICLE_NZOK WHERE ID=") + QString::number(GetID()));
            // With NZOK data and no row, the row is inserted; with a row and no data, it is
            // deleted; with both, it is updated. With neither, nothing happens.
            if (HasNZOKData && !NZOKRowExists)
                statement.ExecInsert(kInsertNZOK);
            else if (!HasNZOKData && NZOKRowExists)
                DM().ExecSQL(QStringLiteral("DELETE FROM ARTICLE_NZOK WHERE ID=") + QString::number(GetID()));
            else if (HasNZOKData)
                statement.ExecUpdate(QStringLiteral("ARTICLE_NZOK"), NZOKColumns(), QStringLiteral("\r"),
                                     QStringLiteral("WHERE ID="));
        } else {
            LogMessage(ClassName(), QStringLiteral("Inserting article..."));
            statement.ExecInsert(kInsertArticle);
            // The generated ID must be set before the NZOK insert and the measures, because they
            // take the article's ID.
            TNomenclatureObject::SetID(qint32(DM().GetLastInsertID()));
            if (HasNZOKData)
                statement.ExecInsert(kInsertNZOK);
        }
        if (GetOptions().UseDebugMode)
            LogMessage(ClassName(), QStringLiteral("before TArticle.SaveToDB.SaveMeasure"));
        SaveMeasures();
        if (GetOptions().UseDebugMode)
            LogMessage(ClassName(), QStringLiteral("after TArticle.SaveToDB.SaveMeasure"));
        // Runs after SaveMeasures, so it sees the measures as just saved.
        FixMeasureReferences();
        // Without a substitutes object, no substitute links are touched.
        if (m_substitudes)
            m_substitudes->SaveToDB();
        // When SaveWritesMayWait is set, queued literal statements stay pending, and this call can
        // return true before they run.
        if (!SaveWritesMayWait)
            DM().FlushPending(); // a failed write is this save's failure
        // Modified is cleared only once every step has succeeded.
        Modified = false;
        return true;
    } catch (const std::exception &e) {
        LogMessage(ClassName(), QString::fromUtf8(e.what()));
        // RollbackAfterFailure supplies the text the caller receives in errorText.
        errorText = RollbackAfterFailure(DM(), e);
        return false;
    }
}

// Writes the request copy of the article, its NZOK data, measures and substitutes. Every
// ACTION_REQUEST_ID column takes the article's ActionRequestID as it stands after
// SaveActionRequestData. On any failure it rolls back, removes rows written for the request, and
// rethrows the original exception.
void TArticle::SaveToNomUpdateTable(const TNomUpdateTablePrivateParams &params)
{
    const bool debug = GetOptions().UseDebugMode;
    try {
        if (debug)
            LogMessage(ClassName(), QStringLiteral("before SaveActionRequestData(ANomUpdateTablePrivateParams)"));
        SaveActionRequestData(params);
        if (debug)
            LogMessage(ClassName(), QStringLiteral("after SaveActionRequestData(ANomUpdateTablePrivateParams)"));
        SetValue(afIS_INVENTORISED, false);
        const TArticleStatement statement(*this, !UseParameters());
        statement.ExecInsert(kCopyArticle,
                             {QStringLiteral("QUANTITY_LEFT_DIRECT_SALE"), QStringLiteral("LAST_DELIVERY_ITEM_SALE_PRICE")});
        if (HasNZOKData)
            statement.ExecInsert(kCopyNZOK, {QStringLiteral("QUANTITY_LEFT_SALE_NZOK")});
        // The zeroing runs after the article copy is built, so the copied row keeps the old
        // measure references. Only the measure copy and the object itself see the zeros. Rows with
        // negative IDs keep them.
        if (params.UpdateAction == 1) {
            // The measures of a new article travel as new ones.
            for (TArticleMeasureRow &row : m_measures)
                if (row.ID > 0)
                    row.ID = 0;
            for (TArticleField f : {afSALE_DEFAULT_MEASURE_ID, afAUTO_DELIVERY_MEASURE_ID, afMIN_RESERVE_MEASURE_ID,
                                    afMIN_RESERVE_NZOK_MEASURE_ID})
                SetValue(f, 0);
        }
        // Measures are copied only when they were loaded or changed; otherwise the request carries
        // none.
        if (MeasuresModified) {
            if (debug)
                LogMessage(ClassName(), QStringLiteral("before SaveMeasuresToNomUpdateTable"));
            SaveMeasuresToNomUpdateTable();
            if (debug)
                LogMessage(ClassName(), QStringLiteral("after SaveMeasuresToNomUpdateTable"));
        }
        if (debug)
            LogMessage(ClassName(), QStringLiteral("before SaveSubstitudesToNomUpdateTable"));
        if (m_substitudes)
            m_substitudes->SaveToNomUpdateTable();
        if (debug)
            LogMessage(ClassName(), QStringLiteral("after SaveSubstitudesToNomUpdateTable"));
        // No commit: the measure rows commit their own transactions, and a
        // transaction the caller opened stays the caller's.
        DM().FlushPending(); // a failed write is this copy's failure
        Modified = false;
    } catch (const std::exception &e) {
        LogMessage(ClassName(), QString::fromUtf8(e.what()));
        DM().RollbackTransaction();
        DiscardWrittenRows(params);
        // The caller sees the original exception, not any error raised during the cleanup.
        throw;
    }
}

// Best-effort cleanup after a failed request copy. Errors here are only logged.
void TArticle::DiscardWrittenRows(const TNomUpdateTablePrivateParams &params)
{
    // Each step is tried on its own: a failure here must not hide the first one.
    const auto quietly = [this](const QString &sql) {
        try {
            // A failed delete is logged and swallowed, so the next cleanup step still runs.
            DM().ExecSQL(sql);
        } catch (const std::exception &e) {
            LogMessage(ClassName(), QString::fromUtf8(e.what()));
        }
    };
    // The temporary measures already made for this request would belong to no request.
    if (ActionRequestID > 0)
        quietly(QStringLiteral("DELETE FROM MEASURE WHERE ARTICLE_ID = 0 AND ID IN (SELECT TEMP_ID FROM "
                               "NOM_UPDATE_MEASURE WHERE ACTION_REQUEST_ID = %1 AND TEMP_ID > 0)")
                    .arg(ActionRequestID));
    // An article inserted for this very request must not stay without it: the
    // pharmacies would never learn of it, and a later drug list would only update it.
    if (params.UpdateAction == 1 && params.IsProcessed && GetID() >= 0) {
        // Setting the ID to -1 makes the object count as a new article on its next SaveToDB.
        try {
            DeleteFromDB(GetID());
            TNomenclatureObject::SetID(-1);
        } catch (const std::exception &e) {
            LogMessage(ClassName(), QString::fromUtf8(e.what()));
        }
    }
}

// Returns false only when there is no connection. An error from ExecSQL is not caught here, so it
// reaches the caller, and the statements after it are skipped.
bool TArticle::DeleteFromDB(qint32 id)
{
    if (!DM().Connected())
        return false;
    for (const QString &statement : kDeleteStatements)
        DM().ExecSQL(QString(statement).replace(QStringLiteral("%0:d"), QString::number(id)));
    return true;
}
