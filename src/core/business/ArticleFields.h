#pragma once

#include <QLatin1String>
#include <QVariant>

#include <array>

// The published properties of an article, in the order of their tables
// (ARTICLE, then ARTICLE_NZOK, then ARTICLE_INFO); the value stream and the
// statements follow this order.
enum TArticleField {
    afGROUP_ID,
    afPRODUCER_ID,
    afSALE_DEFAULT_MEASURE_ID,
    afSHELF_ID,
    afANAME,
    afCYR_NAME,
    afGENERICA,
    afATC_CODE,
    afACTIVE_QUANTITY,
    afDESCRIPTION,
    afVAT,
    afMAX_OVERRATE,
    afBASE_PRICE,
    afMIN_RESERVE,
    afMAX_RESERVE,
    afMIN_RESERVE_MEASURE_ID,
    afIS_DRUG,
    afDRUG_TYPE_ID,
    afIS_MINISTRY_PRICE,
    afIS_INVENTORISED,
    afBARCODE1,
    afBARCODE2,
    afPRINT_BARCODE,
    afAUTO_DELIVERY_MEASURE_ID,
    afDEFAULT_DISCOUNT,
    afLAST_DELIVERY_ITEM_SALE_PRICE,
    afDIRECT_SALE_MARGE,
    afIS_SALABLE,
    afWITH_PRESCRIPTION_ONLY,
    afDEFAULT_DIRECT_SALE_PRICE,
    afDEFAULT_NZOK_SALE_PRICE,
    afIS_MEDICINE,
    afDIRECT_SALE_MAX_PRICE,
    afNZOK_CODE, // first of the ARTICLE_NZOK columns
    afPRESCRIPTION_TYPE_ID,
    afNZOK_GROUP,
    afQUANTITY_PER_PACK,
    afMAX_PRICE,
    afREINBURSEMENT,
    afMAX_PRICE_OLD,
    afREINBURSEMENT_OLD,
    afMIN_RESERVE_NZOK,
    afMAX_RESERVE_NZOK,
    afMIN_RESERVE_NZOK_MEASURE_ID,
    afNZOK_SHELF_ID,
    afIS_FREE,
    afHAS_STICKER,
    afIS_DIVISIBLE,
    afDAY_DOSE_ALLOWED,
    afIS_ACTIVE,
    afIS_STANDALONE,
    afIS_CONTROLLED_DOSE,
    afMIN_AGE,
    afMAX_AGE,
    afDEFAULT_DISCOUNT_NZOK,
    afPRESCRIPTION_PERIOD,
    afPRODUCT_GROUP_ID,
    afMEDICAL_ARTICLE_TYPE_ID,
    afIS_FULLY_PAID,
    afADDITINAL_INFO, // first of the ARTICLE_INFO columns
    afSHOW_ADDITIONAL_INFO_IN_DIRECT_SALE,
    afSHOW_ADDITIONAL_INFO_IN_SALE_NZOK,
    afFieldCount
};

// Value kinds: a money amount is held as its count of ten-thousandths.
enum class TArticleKind { Integer, Text, Double, Money, Flag };

struct TArticleFieldInfo
{
    QLatin1String column;
    TArticleKind kind;
    QVariant cleared; // the value after Clear
};

const TArticleFieldInfo &ArticleFieldInfo(TArticleField field);

inline bool IsNZOKField(TArticleField field) { return field >= afNZOK_CODE && field < afADDITINAL_INFO; }
inline bool IsInfoField(TArticleField field) { return field >= afADDITINAL_INFO; }
