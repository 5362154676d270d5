// Lookups by name or code shared by the engine and the business objects, on TDMBase.
#include "DMBase.h"

#include "ConnectionState.h"

#include "foundation/VariantHelpers.h"
#include "foundation/Win1251Text.h"

namespace {

// The ID of the first row of `query` (already run), or -1.
int FirstId(QSqlQuery &query)
{
    return query.next() ? VarToIntDef(query.value(0), -1) : -1;
}

// Quotes `text` as an SQL string literal by doubling each single quote, so O'Neil becomes
// 'O''Neil'; backslashes stay as they are, which matches the session's NO_BACKSLASH_ESCAPES mode.
QString StringLiteral(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The value always travels as a text parameter, whatever the configuration says.
int FindByText(TDMBase &db, const QString &sql, const QString &param, const QString &value)
{
    QSqlQuery query = db.CreateQuery(sql);
    TDMBase::SetParam(query, param, value, TFieldType::ftString);
    db.ExecQuery(query);
    // Only the first row counts; a duplicate name or code gives the lower-positioned row's ID, and
    // a null ID gives -1.
    return FirstId(query);
}

} // namespace

int TDMBase::FindProducerByName(const QString &name)
{
    return FindByText(*this, QStringLiteral("SELECT ID FROM PRODUCER WHERE NAME = :NAME"), QStringLiteral("NAME"), name);
}

int TDMBase::FindMeasureNameByName(const QString &name)
{
    return FindByText(*this, QStringLiteral("SELECT ID FROM MEASURE_NAME WHERE NAME = :NAME"), QStringLiteral("NAME"),
                      name);
}

int TDMBase::FindMeasureNameByUpperName(const QString &name)
{
    const QString upper = UpperCaseWin1251(name);
    // The key carries its own prefix, so it never matches a GetKnownRow key, which is raw SQL
    // text.
    const QVariant id = KnownRow(*this, QStringLiteral("MEASURE_NAME upper ") + upper, [&] {
        const int found = FindByText(*this, QStringLiteral("SELECT ID FROM MEASURE_NAME WHERE UPPER(NAME) = :NAME"),
                                     QStringLiteral("NAME"), upper);
        // A miss becomes a null variant, which KnownRow does not cache, so a missing measure name
        // is asked again on the next call.
        return found == -1 ? QVariant() : QVariant(found);
    });
    return id.isNull() ? -1 : id.toInt();
}

int TDMBase::FindSupplierBySticker(const QString &sticker)
{
    return FindByText(*this, QStringLiteral("SELECT ID FROM SUPPLIER WHERE STICKER=:STICKER"), QStringLiteral("STICKER"),
                      sticker);
}

int TDMBase::FindDiseaseByMKB(const QString &mkb)
{
    // Here the code is spliced in as a literal through StringLiteral instead of being bound as a
    // parameter.
    QSqlQuery query = OpenQuery(QStringLiteral("SELECT ID FROM DISEASE WHERE MKB=") + StringLiteral(mkb) +
                                QLatin1Char(';'));
    return FirstId(query);
}

int TDMBase::GetMaxDiseaseID()
{
    // COALESCE turns an empty table into 0 rather than null.
    return VarToIntDef(GetValue(QStringLiteral("SELECT COALESCE(MAX(ID), 0) MAX_ID FROM DISEASE")), 0);
}

bool TDMBase::ProducerExists(int id)
{
    // No row gives a null variant and so false; a found row is remembered for the rest of the open
    // transaction.
    return !GetKnownRow(QStringLiteral("SELECT ID FROM PRODUCER WHERE ID = %1").arg(id)).isNull();
}

bool TDMBase::ShelfExists(int id)
{
    return !GetKnownRow(QStringLiteral("SELECT ID FROM SHELF WHERE (ID = %1) AND (PHARM_ID = 0);").arg(id)).isNull();
}
