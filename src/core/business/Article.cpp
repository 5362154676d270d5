/*
 * Keeps every published article property in one QVariant slot indexed by TArticleField, written
 * only through SetValue. SetValue converts the value to its field kind, caps two percentages and
 * derives the two price-limit texts from the base price. Loading walks the record field by field
 * through SetFromColumn, then pulls the request's measures. Clear and Assign reset or copy the
 * slots, the measure members and the lazily built substitute list. Modified is raised by each set
 * and lowered again at the end of Clear and of loading.
 */
#include "Article.h"
#include "ArticleSubstitudes.h"

#include "foundation/Errors.h"
#include "foundation/SqlText.h"

#include <QSqlField>
#include <QSqlRecord>

namespace {

// The lower and higher price-limit coefficients of a base price.
std::pair<double, double> PriceCoefficients(double price)
{
    // Bands are closed at the top: a price of exactly 1 takes 1.12/1.33 and exactly 7 takes
    // 1.10/1.28. Zero or a negative price gives 0/0, so both limits read 0.00.
    if (price <= 0)
        return {0, 0};
    if (price <= 1)
        return {1.12, 1.33};
    if (price <= 7)
        return {1.10, 1.28};
    if (price <= 30)
        return {1.09, 1.25};
    return {1.07, 1.20};
}

QString CurrencyText(double value)
{
    // Rounds through TMoney and prints two decimals; e.g. a base price of 5 with coefficient 1.28
    // gives 6.4, written "6.40".
    return QString::number(RoundMoney(value).ToDouble(), 'f', 2);
}

// A value as the property's kind holds it.
QVariant OfKind(TArticleKind kind, const QVariant &value)
{
    switch (kind) {
    case TArticleKind::Integer: return value.toInt();
    case TArticleKind::Text: return value.toString();
    case TArticleKind::Double: return value.toDouble();
    case TArticleKind::Money: return value.toLongLong();
    case TArticleKind::Flag: return value.toBool();
    }
    return value;
}

} // namespace

TArticle::TArticle(TDMBase &dm, const TOptions &options) : TNomenclatureObject(dm, options)
{
    TArticle::Clear();
}

TArticle::~TArticle() = default;

TArticleSubstitudes &TArticle::Substitudes() const
{
    // The list is built on first use from a const method, hence the const_cast. Clear and Assign
    // reset it, so the next call builds a fresh list.
    if (!m_substitudes)
        m_substitudes = std::make_unique<TArticleSubstitudes>(const_cast<TArticle &>(*this));
    return *m_substitudes;
}

void TArticle::SetValue(TArticleField field, const QVariant &value)
{
    QVariant stored = OfKind(ArticleFieldInfo(field).kind, value);
    // Only an upper bound is applied: 150 is stored as 100, while a negative value is kept.
    if (field == afMAX_OVERRATE || field == afDEFAULT_DISCOUNT)
        stored = qMin(stored.toDouble(), 100.0);
    m_values.at(field) = stored;
    Modified = true;
    // Each base price change recomputes both limit texts; e.g. 20 lies in the up-to-30 band,
    // giving 21.80 and 25.00.
    if (field == afBASE_PRICE) {
        const double price = stored.toDouble();
        const auto [lower, higher] = PriceCoefficients(price);
        DeliveryPriceLimit = CurrencyText(price * lower);
        SalePriceLimit = CurrencyText(price * higher);
    }
}

void TArticle::SetFromColumn(TArticleField field, const QVariant &column)
{
    switch (ArticleFieldInfo(field).kind) {
    case TArticleKind::Money: SetMoney(field, TMoney::FromDouble(column.toDouble())); break;
    // A flag column is judged by its text through IsTrueFlag, and a money column is read as a
    // decimal and turned into TMoney units.
    case TArticleKind::Flag: SetValue(field, IsTrueFlag(column.toString())); break;
    default: SetValue(field, column); break;
    }
}

void TArticle::SetFromColumn(TArticleField field, const QSqlRecord &record)
{
    SetFromColumn(field, record.value(ArticleFieldInfo(field).column));
}

void TArticle::SetMeasuresModified(bool value)
{
    MeasuresModified = value;
    if (value)
        Modified = true;
}

void TArticle::ClearMeasureMembers()
{
    AtomicMeasureID = -1;
    AtomicMeasureFactor = 0;
    AtomicMeasureName.clear();
    PackMeasureID = -1;
}

void TArticle::Clear()
{
    TNomenclatureObject::Clear();
    // Every slot goes through SetValue so that it holds its kind's type. This also marks the
    // article Modified, which is reset below.
    for (int field = 0; field < afFieldCount; ++field)
        SetValue(TArticleField(field), ArticleFieldInfo(TArticleField(field)).cleared);
    ClearMeasureMembers();
    HasNZOKData = false;
    Modified = false;
    MeasuresModified = false;
    RenameMeasureOnly = false;
    m_measures.clear();
    m_substitudes.reset();
}

void TArticle::Assign(const TNomenclatureObject *source)
{
    const auto *article = dynamic_cast<const TArticle *>(source);
    KcAssert(article != nullptr, QStringLiteral("Invalid assign operation on TArticle"));
    TNomenclatureObject::Assign(source);
    m_values = article->m_values;
    m_measures = article->m_measures;
    m_substitudes.reset();
    // The substitute list is copied into a new object bound to this article, never shared. If the
    // source never built one, this one stays unbuilt too.
    if (article->m_substitudes) {
        m_substitudes = std::make_unique<TArticleSubstitudes>(*this);
        m_substitudes->CopyFrom(*article->m_substitudes);
    }
    m_streamFlag = article->m_streamFlag;
    Modified = article->Modified;
    MeasuresModified = article->MeasuresModified;
    HasNZOKData = article->HasNZOKData;
    NZOKRowExists = article->NZOKRowExists;
    IsExisting = article->IsExisting;
    RenameMeasureOnly = article->RenameMeasureOnly;
    AtomicMeasureID = article->AtomicMeasureID;
    AtomicMeasureFactor = article->AtomicMeasureFactor;
    AtomicMeasureName = article->AtomicMeasureName;
    PackMeasureID = article->PackMeasureID;
    DeliveryPriceLimit = article->DeliveryPriceLimit;
    SalePriceLimit = article->SalePriceLimit;
    ActualizationProducerName = article->ActualizationProducerName;
    ActualizationMeasureName = article->ActualizationMeasureName;
}

void TArticle::LoadFromDataSet(const QSqlRecord &record)
{
    TNomenclatureObject::LoadFromDataSet(record);
    for (int f = 0; f < afNZOK_CODE; ++f)
        SetFromColumn(TArticleField(f), record);
    const int codeIndex = record.indexOf(QStringLiteral("NZOK_CODE"));
    // Without the column, or with NULL in it, the NZOK properties, HasNZOKData and NZOKRowExists
    // keep the values they had before the call.
    if (codeIndex >= 0 && !record.isNull(codeIndex)) {
        for (int f = afNZOK_CODE; f < afADDITINAL_INFO; ++f)
            SetFromColumn(TArticleField(f), record);
        SetValue(afMIN_AGE, RoundMoney(Double(afMIN_AGE)).ToDouble());
        SetValue(afMAX_AGE, RoundMoney(Double(afMAX_AGE)).ToDouble());
        HasNZOKData = true;
        NZOKRowExists = true;
    }
    for (int f = afADDITINAL_INFO; f < afFieldCount; ++f) {
        const QString column = ArticleFieldInfo(TArticleField(f)).column;
        if (record.contains(column))
            SetFromColumn(TArticleField(f), record.value(column));
    }
    LoadMeasuresOfRequest();
    TakeMeasureMembers();
    // Every SetValue above raised Modified, so a freshly loaded article starts unmodified.
    Modified = false;
}
