/*
 * Builds the delete and insert statements that one history record line needs for a pharmacy
 * history table. It can also check a whole data file with the same builders. Each builder parses
 * the line once into a THistoryRecordLine and converts every field by HistoryFieldValue's rules.
 * It then joins the literals with the period key, so a value that cannot be converted raises
 * before any statement is returned.
 */
#include "HistoryStatements.h"

#include "HistoryFieldValue.h"
#include "HistoryPeriods.h"
#include "HistoryRecordLine.h"
#include "foundation/Cp1251.h"
#include "foundation/Errors.h"
#include "foundation/PrintfFormat.h"

#include <QFile>
#include <QFileInfo>

namespace {

using Form = THistoryFieldForm;

// The widths of the text columns of the history tables: codes (NZOK_CODE,
// MKB) and the disease name.
constexpr int kCodeWidth = 20;
// A longer text raises EConvertError through HistoryTextValue instead of being cut.
constexpr int kNameWidth = 255;

bool IsNullContent(const QString &content)
{
    return content.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0;
}

// A text field of a column of `width` characters.
QString Text(const THistoryRecordLine &record, const char *field, int width)
{
    return HistoryTextValue(record.Value(QLatin1String(field)), width);
}

// The same for a column that takes no NULL (the codes of the link and disease tables).
QString RequiredText(const THistoryRecordLine &record, const char *field, int width)
{
    // The NULL test must come first, since HistoryTextValue would pass "NULL" through as an
    // unquoted NULL.
    const QString content = record.Value(QLatin1String(field));
    if (IsNullContent(content))
        throw EConvertError(QStringLiteral("Полето %1 не може да бъде NULL.").arg(QLatin1String(field)));
    return HistoryTextValue(content, width);
}

// A flag of a column that takes no NULL: "T" or "F" only.
QString RequiredFlag(const THistoryRecordLine &record, const char *field)
{
    // HistoryValueText lets NULL through for every form, so it is refused here before the flag
    // check.
    const QString content = record.Value(QLatin1String(field));
    if (IsNullContent(content))
        throw EConvertError(QStringLiteral("„%1“ не е валиден флаг (T или F).").arg(content));
    return HistoryValueText(content, Form::hfFlag);
}

// The 26 drug fields in the column order of the insert; the product group
// has a form of its own.
const struct
{
    // Entries must stay in the column order of kDrugInsertHead, because the loop appends values by
    // position only.
    const char *name;
    Form form;
} kDrugFields[] = {
    {"PRESCRIPTION_TYPE_ID", Form::hfInteger}, {"NZOK_CODE", Form::hfText},
    {"NZOK_GROUP", Form::hfInteger},           {"QUANTITY_PER_PACK", Form::hfInteger},
    {"MAX_PRICE", Form::hfDecimal},            {"REINBURSEMENT", Form::hfDecimal},
    {"MAX_PRICE_OLD", Form::hfDecimal},        {"REINBURSEMENT_OLD", Form::hfDecimal},
    {"MIN_RESERVE_NZOK", Form::hfInteger},     {"MIN_RESERVE_NZOK_MEASURE_ID", Form::hfInteger},
    {"MAX_RESERVE_NZOK", Form::hfInteger},     {"IS_FREE", Form::hfFlag},
    {"HAS_STICKER", Form::hfFlag},             {"IS_DIVISIBLE", Form::hfFlag},
    {"DAY_DOSE_ALLOWED", Form::hfDecimal},     {"IS_ACTIVE", Form::hfFlag},
    {"NZOK_SHELF_ID", Form::hfInteger},        {"IS_STANDALONE", Form::hfFlag},
    {"IS_CONTROLLED_DOSE", Form::hfFlag},      {"MIN_AGE", Form::hfDecimal},
    {"MAX_AGE", Form::hfDecimal},              {"DEFAULT_DISCOUNT_NZOK", Form::hfDecimal},
    {"PRESCRIPTION_PERIOD", Form::hfInteger},  {"PRODUCT_GROUP_ID", Form::hfInteger},
    {"MEDICAL_ARTICLE_TYPE_ID", Form::hfInteger}, {"IS_FULLY_PAID", Form::hfFlag},
};

// ID takes the generator call and NHIF_PERIOD_ID closes the list, so the values run: generator,
// the table's fields, then the period key.
const QString kDrugInsertHead = QStringLiteral(
    "INSERT INTO NHIF_ART_NZOK_HIST \r\n( \r\nID, \r\nPRESCRIPTION_TYPE_ID, \r\nNZOK_CODE, \r\nNZOK_GROUP, \r\n"
    "QUANTITY_PER_PACK, \r\nMAX_PRICE, \r\nREINBURSEMENT, \r\nMAX_PRICE_OLD, \r\nREINBURSEMENT_OLD, \r\n"
    "MIN_RESERVE_NZOK, \r\nMIN_RESERVE_NZOK_MEASURE_ID, \r\nMAX_RESERVE_NZOK, \r\nIS_FREE, \r\nHAS_STICKER, \r\n"
    "IS_DIVISIBLE, \r\nDAY_DOSE_ALLOWED, \r\nIS_ACTIVE, \r\nNZOK_SHELF_ID, \r\nIS_STANDALONE, \r\n"
    "IS_CONTROLLED_DOSE, \r\nMIN_AGE, \r\nMAX_AGE, \r\nDEFAULT_DISCOUNT_NZOK, \r\nPRESCRIPTION_PERIOD, \r\n"
    "PRODUCT_GROUP_ID, \r\nMEDICAL_ARTICLE_TYPE_ID, \r\nIS_FULLY_PAID, \r\nNHIF_PERIOD_ID \r\n) VALUES (\r\n\r\n"
    "GEN_ID(NHIF_ART_NZOK_HIST_ID, 1), \r\n");

} // namespace

QString PeriodIdSQL(const QDate &start, const QDate &end)
{
    return PeriodIdSelect(start, end) + QLatin1Char(' ');
}

THistoryStatementPair DiseaseHistoryStatements(const QString &line, const QString &periodKey)
{
    const THistoryRecordLine record(line);
    // mkb is already a quoted literal and is used both in the delete's condition and in the
    // insert's values.
    const QString mkb = RequiredText(record, "MKB", kCodeWidth);
    // IS_ACTIVE is written as 'T' for every disease, whatever the line holds; NAME may be NULL,
    // IS_CHRONIC may not.
    return {FormatPrintf(QStringLiteral("DELETE FROM NHIF_DIS_HIST WHERE (MKB = %s) AND (NHIF_PERIOD_ID = %s);"),
                         {mkb, periodKey}),
            QStringLiteral("INSERT INTO NHIF_DIS_HIST (ID,MKB,NAME,IS_ACTIVE,IS_CHRONIC, NHIF_PERIOD_ID) VALUES "
                           "(GEN_ID(NHIF_DIS_HIST_ID, 1),") +
                mkb + QLatin1Char(',') + Text(record, "NAME", kNameWidth) + QStringLiteral(",'T',") + RequiredFlag(record, "IS_CHRONIC") +
                FormatPrintf(QStringLiteral(", %s);"), {periodKey})};
}

THistoryStatementPair DrugDiseaseHistoryStatements(const QString &line, const QString &periodKey)
{
    const THistoryRecordLine record(line);
    const QString mkb = RequiredText(record, "MKB", kCodeWidth);
    // The delete matches on both codes and the period, so neither code may be NULL.
    const QString code = RequiredText(record, "NZOK_CODE", kCodeWidth);
    return {FormatPrintf(QStringLiteral("DELETE FROM NHIF_DRUG_DIS_HIST WHERE (MKB = %s) AND (NZOK_CODE = %s) AND "
                                        "(NHIF_PERIOD_ID = %s);"),
                         {mkb, code, periodKey}),
            QStringLiteral("INSERT INTO NHIF_DRUG_DIS_HIST (ID, MKB, NZOK_CODE, NHIF_PERIOD_ID) VALUES "
                           "(GEN_ID(NHIF_DRUG_DIS_HIST_ID, 1), ") +
                mkb + QStringLiteral(", ") + code + QStringLiteral(", ") + periodKey + QStringLiteral(");")};
}

THistoryStatementPair DrugHistoryStatements(const QString &line, const QString &periodKey)
{
    const THistoryRecordLine record(line);
    THistoryStatementPair pair;
    pair.Delete = FormatPrintf(
        QStringLiteral("DELETE FROM NHIF_ART_NZOK_HIST WHERE (NZOK_CODE = %s) AND (NHIF_PERIOD_ID = %s);"),
        {Text(record, "NZOK_CODE", kCodeWidth), periodKey});
    QString insert = kDrugInsertHead;
    insert.reserve(kDrugInsertHead.size() + 1024);
    for (const auto &field : kDrugFields) {
        const QLatin1String name(field.name);
        const QString content = record.Value(name);
        // PRODUCT_GROUP_ID ignores its listed form and follows HistoryProductGroup (empty or "0"
        // gives 1), and NZOK_CODE is width-checked. Every other field uses its listed form. Each
        // value, the last one too, is followed by a comma, so the period key closes the list.
        insert += name == QLatin1String("PRODUCT_GROUP_ID") ? HistoryProductGroup(content)
                  : name == QLatin1String("NZOK_CODE")      ? HistoryTextValue(content, kCodeWidth)
                                                            : HistoryValueText(content, field.form);
        insert += QStringLiteral(", \r\n");
    }
    insert += periodKey + QStringLiteral(" \r\n);");
    pair.Insert = insert;
    return pair;
}

void CheckHistoryDataFile(const QString &path, THistoryRecordStatements statements)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EKCentralError(QStringLiteral("Грешка при четене на файл: ") + path);
    // One key is built once and handed to every record; the built statements are thrown away, and
    // only exceptions matter.
    const QString key = PeriodIdSQL(QDate(2000, 1, 1), QDate(2000, 1, 15));
    // lineNumber counts every physical line, skipped ones too, so an error names the file's real
    // line.
    for (int lineNumber = 1; !file.atEnd(); ++lineNumber) {
        QByteArray line = file.readLine();
        // Only lines holding the exact bytes "<ROW>" (letter case included) are records; all
        // others are skipped.
        if (!line.contains("<ROW>"))
            continue;
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        try {
            statements(Cp1251::decode(line), key);
        } catch (const EKCentralError &e) {
            throw EConvertError(QStringLiteral("Ред %1 от файла %2: %3")
                                    .arg(lineNumber)
                                    .arg(QFileInfo(path).fileName(), e.message()));
        }
    }
}
