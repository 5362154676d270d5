// An article filled from a drug record of an NZOK drug list, and completed
// before its request.
#include "Article.h"
#include "db/DMBase.h"
#include "foundation/Errors.h"
#include "foundation/PrintfFormat.h"
#include "foundation/Win1251Text.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace {

const QString kInvalidAmount =
    QStringLiteral("Невалидна сума за реинбурсация във входният файл за лекарство: %s!");
const QString kInvalidQuantity =
    QStringLiteral("Невалидно количество в опаковка във входният файл за лекарство: %s!");

// The amount of a drug record: a finite number of 0 or more with "." as the
// decimal separator ("12,50" is none); anything else raises the amount error of `code`.
double RecordAmount(const QString &text, const QString &code)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        throw EConvertError(FormatPrintf(kInvalidAmount, {code}));
    return value;
}

// The quantity per pack of a drug record: a whole number of 1 or more.
int RecordQuantity(const QString &text, const QString &code)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 1)
        throw EConvertError(FormatPrintf(kInvalidQuantity, {code}));
    return value;
}

// The stored values a known drug keeps when a drug record changes it.
const TArticleField kStoredFields[] = {
    afGROUP_ID, afSALE_DEFAULT_MEASURE_ID, afSHELF_ID, afDESCRIPTION, afVAT, afMAX_OVERRATE, afBASE_PRICE,
    afMIN_RESERVE, afMAX_RESERVE, afMIN_RESERVE_MEASURE_ID, afIS_DRUG, afDRUG_TYPE_ID, afIS_MINISTRY_PRICE,
    afIS_INVENTORISED, afBARCODE1, afBARCODE2, afPRINT_BARCODE, afAUTO_DELIVERY_MEASURE_ID, afDEFAULT_DISCOUNT,
    afLAST_DELIVERY_ITEM_SALE_PRICE, afDIRECT_SALE_MARGE, afWITH_PRESCRIPTION_ONLY, afDEFAULT_DIRECT_SALE_PRICE,
    afDEFAULT_NZOK_SALE_PRICE, afIS_MEDICINE, afDIRECT_SALE_MAX_PRICE, afIS_SALABLE, afPRESCRIPTION_TYPE_ID,
    afNZOK_CODE, afMAX_PRICE_OLD, afREINBURSEMENT_OLD, afMIN_RESERVE_NZOK, afMAX_RESERVE_NZOK,
    afMIN_RESERVE_NZOK_MEASURE_ID, afNZOK_SHELF_ID, afHAS_STICKER, afDAY_DOSE_ALLOWED, afIS_STANDALONE,
    afIS_CONTROLLED_DOSE, afMIN_AGE, afMAX_AGE, afDEFAULT_DISCOUNT_NZOK, afPRESCRIPTION_PERIOD, afMAX_PRICE,
};

} // namespace

void TArticle::LoadFromNZOKRecord(const QStringList &fields)
{
    // A record with fewer fields reads the missing ones as empty texts.
    const auto field = [&fields](int index) { return fields.value(index); };
    HasNZOKData = true;
    SetValue(afATC_CODE, field(0));
    SetValue(afGENERICA, field(1).left(100));
    SetValue(afNZOK_CODE, field(2));
    QString name = field(3).left(100) + QLatin1Char(' ') + field(8).trimmed() + QLatin1Char(' ') + field(5).trimmed()
        + QLatin1Char(' ');
    if (name.length() > 93)
        name = name.left(92) + QLatin1Char(' ');
    name = UpperCaseWin1251(name + field(6).trimmed());
    SetValue(afANAME, name);
    SetValue(afCYR_NAME, name);

    SetValue(afREINBURSEMENT, RecordAmount(QString(field(14)).remove(QLatin1Char(' ')), field(2)));
    SetValue(afQUANTITY_PER_PACK, RecordQuantity(field(7), field(2)));
    SetValue(afACTIVE_QUANTITY, field(5));
    SetValue(afIS_ACTIVE, true);
    ActualizationMeasureName = field(8).left(100);
    ActualizationProducerName = field(4).left(100);
    SetValue(afPRODUCT_GROUP_ID, field(10).trimmed().toInt());
    SetValue(afMEDICAL_ARTICLE_TYPE_ID, field(11).trimmed().toInt());
    SetValue(afNZOK_GROUP, field(12).trimmed().toInt());
    SetValue(afIS_FULLY_PAID, field(15) == QLatin1String("1"));
    SetValue(afIS_DIVISIBLE, field(16) == QLatin1String("1"));
    SetValue(afIS_FREE, field(13) == QLatin1String("1"));
    SetValue(afIS_DRUG, field(9).trimmed() == QLatin1String("1"));
}

void TArticle::PrepareForActualization(bool isNew, qint32 measureNameID)
{
    if (isNew) {
        HasNZOKData = true;
        NZOKRowExists = true;
        if (Flag(afIS_FULLY_PAID))
            SetValue(afMAX_PRICE, Double(afREINBURSEMENT));
        BuildNewArticleMeasures(measureNameID);
        return;
    }
    // The code goes into the text with its apostrophes doubled, so that any code reads as a text.
    const QString code = Text(afNZOK_CODE);
    QSqlQuery query = DM().OpenQuery(
        QStringLiteral("SELECT A.*,AN.*, AI.ADDITIONAL_INFO \r\nFROM ARTICLE A \r\n"
                       "INNER JOIN ARTICLE_NZOK AN ON (A.ID = AN.ID) \r\n"
                       "LEFT OUTER JOIN ARTICLE_INFO AI ON (AI.ID = A.ID) \r\nWHERE AN.NZOK_CODE = '")
        + QString(code).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''));
    if (!query.next())
        throw EKCentralError(FormatPrintf(QStringLiteral("Не е намерена стока с НЗОК код %s!"), {code}));
    const QSqlRecord record = query.record();
    SetID(record.value(QStringLiteral("ID")).toInt());
    for (TArticleField f : kStoredFields)
        SetFromColumn(f, record);
    if (Flag(afIS_FULLY_PAID) && Double(afREINBURSEMENT) > 0 && Double(afMAX_PRICE) == 0)
        SetValue(afMAX_PRICE, Double(afREINBURSEMENT));
    HasNZOKData = true;
    NZOKRowExists = true;
    LoadMeasuresOfArticle();
    AdjustMeasuresToNZOK(measureNameID, Int(afQUANTITY_PER_PACK));
}
