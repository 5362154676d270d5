// What changed in a known drug, and the column updates that send it.
#include "DrugListUpdate.h"
#include "db/DMBase.h"
#include "foundation/SqlText.h"

namespace {

// A compared field: the snapshot's column, the record's value in the article, the comparison.
struct TComparedField
{
    // The column of the snapshot row; the same text is what ChangedFields reports and what
    // BuildArticleUpdates matches.
    QLatin1String name;
    // A plain function pointer: capture-less lambdas convert to it, so PRODUCER_NAME and
    // MEASURE_NAME can read the article's actualization names instead of an article field.
    QVariant (*value)(const TArticle &article);
    TDrugCompareKind kind;
};

// One instance per field, so that the table can hold a function pointer for each article field.
template <TArticleField field>
QVariant ValueOf(const TArticle &article)
{
    return article.Value(field);
}

// The order of this table is the order of ChangedFields, and so the order of the columns in the
// SET lists. Every name must be a snapshot column, or Stored throws for each known drug.
// ARTICLE_NAME is compared with the record's afCYR_NAME.
const TComparedField kComparedFields[] = {
    {QLatin1String("ATC_CODE"), ValueOf<afATC_CODE>, TDrugCompareKind::Text},
    {QLatin1String("GENERICA"), ValueOf<afGENERICA>, TDrugCompareKind::Text},
    {QLatin1String("NZOK_CODE"), ValueOf<afNZOK_CODE>, TDrugCompareKind::Text},
    {QLatin1String("ARTICLE_NAME"), ValueOf<afCYR_NAME>, TDrugCompareKind::Text},
    {QLatin1String("PRODUCER_NAME"), [](const TArticle &a) { return QVariant(a.ActualizationProducerName); },
     TDrugCompareKind::Text},
    {QLatin1String("ACTIVE_QUANTITY"), ValueOf<afACTIVE_QUANTITY>, TDrugCompareKind::Text},
    {QLatin1String("QUANTITY_PER_PACK"), ValueOf<afQUANTITY_PER_PACK>, TDrugCompareKind::Integer},
    {QLatin1String("MEASURE_NAME"), [](const TArticle &a) { return QVariant(a.ActualizationMeasureName); },
     TDrugCompareKind::Text},
    {QLatin1String("IS_DRUG"), ValueOf<afIS_DRUG>, TDrugCompareKind::Flag},
    {QLatin1String("PRODUCT_GROUP_ID"), ValueOf<afPRODUCT_GROUP_ID>, TDrugCompareKind::Integer},
    {QLatin1String("MEDICAL_ARTICLE_TYPE_ID"), ValueOf<afMEDICAL_ARTICLE_TYPE_ID>, TDrugCompareKind::Integer},
    {QLatin1String("NZOK_GROUP"), ValueOf<afNZOK_GROUP>, TDrugCompareKind::Integer},
    {QLatin1String("IS_FREE"), ValueOf<afIS_FREE>, TDrugCompareKind::Flag},
    {QLatin1String("REINBURSEMENT"), ValueOf<afREINBURSEMENT>, TDrugCompareKind::Decimal},
    {QLatin1String("IS_FULLY_PAID"), ValueOf<afIS_FULLY_PAID>, TDrugCompareKind::Flag},
    {QLatin1String("IS_DIVISIBLE"), ValueOf<afIS_DIVISIBLE>, TDrugCompareKind::Flag},
};

// `text` without the blanks and control characters around it.
QString Trimmed(const QString &text)
{
    // Any code unit up to and including the space counts as blank. For example, "  A01\t" gives
    // "A01", and an all-blank text gives an empty string.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= u' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= u' ')
        --end;
    return text.mid(begin, end - begin);
}

QString TextLiteral(const QString &text)
{
    // The value quoted as a text literal by TDMBase, for use in a SET list.
    return TDMBase::SQLLiteral(TFieldType::ftString, text);
}

QString FlagLiteral(bool value)
{
    return TDMBase::SQLLiteral(TFieldType::ftBoolean, value);
}

} // namespace

bool TDrugListUpdate::FieldEquals(const QVariant &stored, const QVariant &value, TDrugCompareKind kind)
{
    switch (kind) {
    // Comparison is case-sensitive after trimming. A NULL stored value reads as empty, so it
    // equals an empty or all-blank record value.
    case TDrugCompareKind::Text: return Trimmed(stored.toString()) == Trimmed(value.toString());
    // toInt gives 0 for NULL or non-numeric text, so a stored NULL equals a record value of 0.
    case TDrugCompareKind::Integer: return stored.toInt() == value.toInt();
    // A stored NULL is neither "T" nor "F".
    case TDrugCompareKind::Flag: return !stored.isNull() && stored.toString() == FlagText(value.toBool());
    // Exact double comparison. For example, 12.5 equals 12.5, but 12.5 and 12.500001 count as a
    // change.
    case TDrugCompareKind::Decimal: return stored.toDouble() == value.toDouble();
    }
    // Reached only for a value outside the four kinds; that is reported as a difference.
    return false;
}

QStringList TDrugListUpdate::ChangedFields(const TDrugSnapshot::TRow &stored) const
{
    QStringList changed;
    // Stored throws when the snapshot lacks a column, so one missing column stops the comparison
    // of the current drug.
    for (const TComparedField &field : kComparedFields)
        if (!FieldEquals(Stored(stored, field.name), field.value(m_article), field.kind))
            changed << field.name;
    return changed;
}

QString TDrugListUpdate::StoredDrugType() const
{
    // Read straight from ARTICLE, because the snapshot selects no DRUG_TYPE_ID. It needs m_stored,
    // which is set only while a known drug is being updated.
    const QVariant type = m_db.GetValue(QStringLiteral("SELECT DRUG_TYPE_ID FROM ARTICLE WHERE ID = %1")
                                            .arg(Stored(*m_stored, QStringLiteral("ARTICLE_ID")).toInt()));
    bool ok = false;
    const int value = type.toInt(&ok);
    // For example, a stored 3 gives "3", and a NULL or non-numeric value gives the literal NULL.
    return type.isNull() || !ok ? QStringLiteral("NULL") : QString::number(value);
}

void TDrugListUpdate::BuildArticleUpdates()
{
    const TArticle &a = m_article;
    // PRODUCER_NAME, QUANTITY_PER_PACK and MEASURE_NAME are not handled here: UpdateKnownDrug
    // handles them before this call, or returns early for a quantity change.
    for (const QString &name : std::as_const(m_changed)) {
        if (name == QLatin1String("ATC_CODE")) {
            m_articleColumns << QStringLiteral("ATC_CODE=") + TextLiteral(a.Text(afATC_CODE));
        } else if (name == QLatin1String("GENERICA")) {
            m_articleColumns << QStringLiteral("GENERICA=") + TextLiteral(a.Text(afGENERICA));
        } else if (name == QLatin1String("ARTICLE_NAME")) {
            // A name change rewrites both NAME and CYR_NAME, from afANAME and afCYR_NAME.
            m_articleColumns << QStringLiteral("NAME=") + TextLiteral(a.Text(afANAME))
                             << QStringLiteral("CYR_NAME=") + TextLiteral(a.Text(afCYR_NAME));
        } else if (name == QLatin1String("ACTIVE_QUANTITY")) {
            m_articleColumns << QStringLiteral("ACTIVE_QUANTITY=") + TextLiteral(a.Text(afACTIVE_QUANTITY));
        } else if (name == QLatin1String("IS_DRUG")) {
            // The flag the list gives; a drug keeps its stored drug type (the
            // record has none), an article that is no drug has none.
            const bool drug = a.Flag(afIS_DRUG);
            m_articleColumns << QStringLiteral("IS_DRUG=") + FlagLiteral(drug)
                             << QStringLiteral("DRUG_TYPE_ID=") + (drug ? StoredDrugType() : QStringLiteral("NULL"));
        } else if (name == QLatin1String("PRODUCT_GROUP_ID")) {
            // From here on, the columns belong to ARTICLE_NZOK, not ARTICLE.
            m_nzokColumns << QStringLiteral("PRODUCT_GROUP_ID=") + QString::number(a.Int(afPRODUCT_GROUP_ID));
        } else if (name == QLatin1String("MEDICAL_ARTICLE_TYPE_ID")) {
            m_nzokColumns << QStringLiteral("MEDICAL_ARTICLE_TYPE_ID=")
                                 + QString::number(a.Int(afMEDICAL_ARTICLE_TYPE_ID));
        } else if (name == QLatin1String("NZOK_GROUP")) {
            m_nzokColumns << QStringLiteral("NZOK_GROUP=") + QString::number(a.Int(afNZOK_GROUP));
        } else if (name == QLatin1String("IS_FREE")) {
            m_nzokColumns << QStringLiteral("IS_FREE=") + FlagLiteral(a.Flag(afIS_FREE));
        } else if (name == QLatin1String("REINBURSEMENT")) {
            m_nzokColumns << QStringLiteral("REINBURSEMENT=") + FloatToSQL(a.Double(afREINBURSEMENT));
        } else if (name == QLatin1String("IS_FULLY_PAID")) {
            m_nzokColumns << QStringLiteral("IS_FULLY_PAID=") + FlagLiteral(a.Flag(afIS_FULLY_PAID));
        } else if (name == QLatin1String("IS_DIVISIBLE")) {
            m_nzokColumns << QStringLiteral("IS_DIVISIBLE=") + FlagLiteral(a.Flag(afIS_DIVISIBLE));
        }
        // Any other name (a code that differs in case only) adds nothing.
    }
    // Appended in every case, so the ARTICLE_NZOK update is always queued and reactivates the drug
    // that Begin deactivated, even when only article columns changed.
    m_nzokColumns << QStringLiteral("IS_ACTIVE = 'T'");
    // A PRODUCER_ID column added by UpdateKnownDrug can be the only entry. For example, with
    // producer 7 and article 42 this gives "UPDATE ARTICLE SET PRODUCER_ID = 7 WHERE ID = 42;".
    if (!m_articleColumns.isEmpty())
        Queue(QStringLiteral("UPDATE ARTICLE SET ") + m_articleColumns.join(QLatin1Char(',')) + QStringLiteral(" WHERE ID = ")
              + QString::number(Stored(*m_stored, QStringLiteral("ARTICLE_ID")).toInt()) + QLatin1Char(';'));
    // The code has its apostrophes doubled by InQuotes, so it stays one text literal.
    Queue(QStringLiteral("UPDATE ARTICLE_NZOK SET ") + m_nzokColumns.join(QLatin1Char(',')) + QStringLiteral(
              " WHERE NZOK_CODE='") + InQuotes(Code()) + QStringLiteral("';"));
}
