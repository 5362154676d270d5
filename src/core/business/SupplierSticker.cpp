// Whether a supplier's sticker is free among the chain's suppliers.
#include "Supplier.h"

#include "db/DMBase.h"
#include "foundation/PrintfFormat.h"
#include "foundation/SqlText.h"

namespace {

const QString kLiveCount =
    QStringLiteral("SELECT COUNT(*) TOTAL_COUNT FROM SUPPLIER WHERE (STICKER = %s) %s");
const QString kPendingCount = QStringLiteral(
    "select \r\n  count(*) TOTAL_COUNT \r\nfrom action_request ar \r\n"
    "inner join nom_update_supplier nus on (nus.ACTION_REQUEST_ID = ar.id) \r\nwhere \r\n"
    "  (ar.IS_PROCESSED = 'F') and \r\n  (ar.NOM_ID = 3) and \r\n  (nus.STICKER = %s) %s ");

} // namespace

// A sticker counts as free only when no other supplier in SUPPLIER has it and no unprocessed
// request copy in nom_update_supplier does. An empty sticker is never checked.
bool TSupplier::CheckConflicts(bool)
{
    if (m_sticker.isEmpty())
        return true;
    // A stored supplier is not compared with itself.
    const auto isFree = [&](const QString &format, const char *exclusion) {
        // A stored supplier (ID 0 or more) excludes its own row; with a negative ID nothing is
        // excluded.
        const QString other = GetID() >= 0 ? FormatPrintf(QLatin1String(exclusion), {GetID()}) : QString();
        QSqlQuery query = DM().CreateQueryFmt(format, {SQLQuote(m_sticker), other});
        DM().ExecQuery(query);
        // A missing answer row counts as taken. The && skips the pending query once the live one
        // finds a match.
        return query.next() && query.value(QStringLiteral("TOTAL_COUNT")).toLongLong() == 0;
    };
    return isFree(kLiveCount, " AND (ID != %d) ") && isFree(kPendingCount, " AND (nus.ID != %d) ");
}
