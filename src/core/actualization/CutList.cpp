/*
 * Holds back resetting lists that look cut short. kResetKinds names, for each resetting kind, its
 * table, the query that counts its active rows, and its record layout. ResetTableSize and
 * CountListRecords measure both sides. HoldCutList, run by the record loop before the work, asks
 * the operator and raises the refusal when the operator declines.
 */
#include "CutList.h"

#include "ActualizationNZOK.h"
#include "RecordFile.h"
#include "db/DMBase.h"
#include "foundation/Errors.h"
#include "foundation/OperatorInterface.h"
#include "foundation/VariantHelpers.h"

namespace {

// A resetting kind: its table, the count of its active rows, and its record layout.
struct TResetKind
{
    TNZOKUpdateKind kind;
    const char *table;
    const char *countSql;
    QChar separator;
    int fieldCount;
    bool headerLine;
};

// Kinds missing from this table, such as ukDrugPrescriptionType, are never held. The old
// drug-disease list is tab-separated and starts with a header line.
const TResetKind kResetKinds[] = {
    {ukDrugs, "ARTICLE_NZOK", "SELECT COUNT(*) FROM ARTICLE_NZOK WHERE IS_ACTIVE = 'T'", u'|', 17, false},
    {ukDrugDisease, "DRUG_DISEASE", "SELECT COUNT(*) FROM DRUG_DISEASE", u'|', 2, false},
    {ukOldDrugDisease, "DRUG_DISEASE", "SELECT COUNT(*) FROM DRUG_DISEASE", u'\t', 2, true},
    // The drugs with an age limit: the list's reset sets every limit to 0.
    {ukDrugPatientAge, "ARTICLE_NZOK (MIN_AGE, MAX_AGE)",
     "SELECT COUNT(*) FROM ARTICLE_NZOK WHERE (MIN_AGE <> 0) OR (MAX_AGE <> 0)", u'|', 3, false},
    {ukDiseases, "DISEASE", "SELECT COUNT(*) FROM DISEASE WHERE IS_ACTIVE = 'T'", u'|', 3, false},
    {ukSuppliers, "SUPPLIER (IS_NZOK_SUPPLIER)", "SELECT COUNT(*) FROM SUPPLIER WHERE IS_NZOK_SUPPLIER = 'T'", u'|', 3,
     false},
};

// A linear search; nullptr for a kind that resets no table.
const TResetKind *ResetKind(TNZOKUpdateKind kind)
{
    for (const TResetKind &reset : kResetKinds)
        if (reset.kind == kind)
            return &reset;
    return nullptr;
}

} // namespace

std::optional<TListSize> ResetTableSize(TDMBase &db, TNZOKUpdateKind kind)
{
    const TResetKind *reset = ResetKind(kind);
    if (!reset)
        return std::nullopt;
    TListSize size;
    size.table = QLatin1String(reset->table);
    // A NULL or unreadable count becomes 0, and IsCut is then false.
    size.activeRows = VarToIntDef(db.GetValue(QLatin1String(reset->countSql)), 0);
    return size;
}

qsizetype CountListRecords(TNZOKUpdateKind kind, const QString &path)
{
    const TResetKind *reset = ResetKind(kind);
    if (!reset)
        return -1;
    // The caption is left empty because the format only counts records.
    TRecordFormat format{QString(), reset->separator, reset->fieldCount};
    format.headerLine = reset->headerLine;
    try {
        return CountRecords(path, format);
    } catch (const std::exception &) {
        // Only std::exception is caught; an unreadable file gives -1 in the same way as an
        // unlisted kind.
        return -1;
    }
}

QString CutListQuestion(const TListSize &size)
{
    return QStringLiteral("Списъкът съдържа %1 записа, а таблицата %2 в централната база има сега %3 активни реда.\r\n"
                          "Вероятно файлът е непълен (прекъснато изтегляне): приложен, той ще остави в аптеките по-малко "
                          "от половината от тези редове.\r\nДа бъде ли приложен въпреки това?")
        .arg(size.records)
        .arg(size.table)
        .arg(size.activeRows);
}

QString CutListRefusal(const TListSize &size)
{
    return QStringLiteral("Файлът не е приложен: списъкът съдържа %1 записа, а таблицата %2 в централната база има "
                          "сега %3 активни реда (по-малко от половината остават).")
        .arg(size.records)
        .arg(size.table)
        .arg(size.activeRows);
}

void TActualizationNZOK::HoldCutList(qsizetype records)
{
    std::optional<TListSize> size = ResetTableSize(m_db, Kind);
    if (!size)
        return;
    size->records = records;
    // A dry run keeps nothing: it goes on, and its summary shows both counts.
    if (!size->IsCut() || m_db.IsDryRun())
        return;
    // Declining raises EKCentralError; ApplyFile's catch then drops the pending statements and the
    // unit is not committed.
    if (!m_ui.ConfirmRisky(CutListQuestion(*size)))
        throw EKCentralError(CutListRefusal(*size));
}
