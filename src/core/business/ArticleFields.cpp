/*
 * Holds the description table of every article property. For each TArticleField, in enum order, it
 * gives the column the property is read from and written to, its value kind and the value Clear
 * puts into it. ArticleFieldInfo is the only way in, and SetValue, SetFromColumn, Clear and
 * loading all go through it. A row here therefore decides how its field is converted and where it
 * is stored.
 */
#include "ArticleFields.h"

namespace {

using K = TArticleKind;

// Small makers that give each cleared value the QVariant type its kind converts to. Money yields a
// qint64 zero, matching the count of units SetValue keeps, and Txt yields a null QString.
QVariant Int(int v) { return v; }
QVariant Dbl(double v) { return v; }
QVariant Txt() { return QString(); }
QVariant Flag(bool v) { return v; }
QVariant Money() { return qint64(0); }

// Entries are matched to the enum by position only: afANAME reads column NAME and afADDITINAL_INFO
// reads ADDITIONAL_INFO. The array has exactly afFieldCount slots, so too many rows fail to
// compile, while too few leave default entries with an empty column. Cleared values are not all
// zero: VAT starts at 20, several measure IDs at -1, SHELF_ID and the reserves at 1, and
// IS_SALABLE, HAS_STICKER and IS_ACTIVE at true.
const std::array<TArticleFieldInfo, afFieldCount> kFields = {{
    {QLatin1String("GROUP_ID"), K::Integer, Int(0)},
    {QLatin1String("PRODUCER_ID"), K::Integer, Int(0)},
    {QLatin1String("SALE_DEFAULT_MEASURE_ID"), K::Integer, Int(-1)},
    {QLatin1String("SHELF_ID"), K::Integer, Int(1)},
    {QLatin1String("NAME"), K::Text, Txt()},
    {QLatin1String("CYR_NAME"), K::Text, Txt()},
    {QLatin1String("GENERICA"), K::Text, Txt()},
    {QLatin1String("ATC_CODE"), K::Text, Txt()},
    {QLatin1String("ACTIVE_QUANTITY"), K::Text, Txt()},
    {QLatin1String("DESCRIPTION"), K::Text, Txt()},
    {QLatin1String("VAT"), K::Double, Dbl(20)},
    {QLatin1String("MAX_OVERRATE"), K::Double, Dbl(0)},
    {QLatin1String("BASE_PRICE"), K::Double, Dbl(0)},
    {QLatin1String("MIN_RESERVE"), K::Integer, Int(1)},
    {QLatin1String("MAX_RESERVE"), K::Integer, Int(1)},
    {QLatin1String("MIN_RESERVE_MEASURE_ID"), K::Integer, Int(-1)},
    {QLatin1String("IS_DRUG"), K::Flag, Flag(false)},
    {QLatin1String("DRUG_TYPE_ID"), K::Integer, Int(0)},
    {QLatin1String("IS_MINISTRY_PRICE"), K::Flag, Flag(false)},
    {QLatin1String("IS_INVENTORISED"), K::Flag, Flag(false)},
    {QLatin1String("BARCODE1"), K::Text, Txt()},
    {QLatin1String("BARCODE2"), K::Text, Txt()},
    {QLatin1String("PRINT_BARCODE"), K::Flag, Flag(false)},
    {QLatin1String("AUTO_DELIVERY_MEASURE_ID"), K::Integer, Int(-1)},
    {QLatin1String("DEFAULT_DISCOUNT"), K::Double, Dbl(0)},
    {QLatin1String("LAST_DELIVERY_ITEM_SALE_PRICE"), K::Money, Money()},
    {QLatin1String("DIRECT_SALE_MARGE"), K::Double, Dbl(0)},
    {QLatin1String("IS_SALABLE"), K::Flag, Flag(true)},
    {QLatin1String("WITH_PRESCRIPTION_ONLY"), K::Flag, Flag(false)},
    {QLatin1String("DEFAULT_DIRECT_SALE_PRICE"), K::Money, Money()},
    {QLatin1String("DEFAULT_NZOK_SALE_PRICE"), K::Money, Money()},
    {QLatin1String("IS_MEDICINE"), K::Flag, Flag(false)},
    {QLatin1String("DIRECT_SALE_MAX_PRICE"), K::Double, Dbl(0)},
    {QLatin1String("NZOK_CODE"), K::Text, Txt()},
    {QLatin1String("PRESCRIPTION_TYPE_ID"), K::Integer, Int(1)},
    {QLatin1String("NZOK_GROUP"), K::Integer, Int(0)},
    {QLatin1String("QUANTITY_PER_PACK"), K::Integer, Int(1)},
    {QLatin1String("MAX_PRICE"), K::Double, Dbl(0)},
    {QLatin1String("REINBURSEMENT"), K::Double, Dbl(0)},
    {QLatin1String("MAX_PRICE_OLD"), K::Double, Dbl(0)},
    {QLatin1String("REINBURSEMENT_OLD"), K::Double, Dbl(0)},
    {QLatin1String("MIN_RESERVE_NZOK"), K::Integer, Int(1)},
    {QLatin1String("MAX_RESERVE_NZOK"), K::Integer, Int(1)},
    {QLatin1String("MIN_RESERVE_NZOK_MEASURE_ID"), K::Integer, Int(-1)},
    {QLatin1String("NZOK_SHELF_ID"), K::Integer, Int(1)},
    {QLatin1String("IS_FREE"), K::Flag, Flag(false)},
    {QLatin1String("HAS_STICKER"), K::Flag, Flag(true)},
    {QLatin1String("IS_DIVISIBLE"), K::Flag, Flag(false)},
    {QLatin1String("DAY_DOSE_ALLOWED"), K::Money, Money()},
    {QLatin1String("IS_ACTIVE"), K::Flag, Flag(true)},
    {QLatin1String("IS_STANDALONE"), K::Flag, Flag(false)},
    {QLatin1String("IS_CONTROLLED_DOSE"), K::Flag, Flag(false)},
    {QLatin1String("MIN_AGE"), K::Double, Dbl(0)},
    {QLatin1String("MAX_AGE"), K::Double, Dbl(0)},
    {QLatin1String("DEFAULT_DISCOUNT_NZOK"), K::Double, Dbl(0)},
    {QLatin1String("PRESCRIPTION_PERIOD"), K::Integer, Int(0)},
    {QLatin1String("PRODUCT_GROUP_ID"), K::Integer, Int(1)},
    {QLatin1String("MEDICAL_ARTICLE_TYPE_ID"), K::Integer, Int(0)},
    {QLatin1String("IS_FULLY_PAID"), K::Flag, Flag(false)},
    {QLatin1String("ADDITIONAL_INFO"), K::Text, Txt()},
    {QLatin1String("SHOW_INFO_DIRECT_SALE"), K::Flag, Flag(false)},
    {QLatin1String("SHOW_INFO_SALE_NZOK"), K::Flag, Flag(false)},
}};

} // namespace

// Uses at(), so a value outside 0..afFieldCount-1, afFieldCount included, throws std::out_of_range
// instead of reading past the table.
const TArticleFieldInfo &ArticleFieldInfo(TArticleField field)
{
    return kFields.at(field);
}
