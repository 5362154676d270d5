// The value stream of an article: its properties, flags and texts, its
// substitutes and its measures, then the salable mark.
#include "Article.h"
#include "ArticleSubstitudes.h"
#include "ValueStream.h"

namespace {

// The stream writes the salable flag last, as a mark.
const QString kSalableMark = QStringLiteral("SAL_");

// IS_SALABLE is written at the end as the mark, and NZOK_CODE right after the loop, so the first
// loop skips both.
bool InStream(TArticleField f)
{
    return f != afIS_SALABLE && f != afNZOK_CODE;
}

} // namespace

// The order of writes must match ReadFromStream value for value, since the stream carries no
// names.
void TArticle::WriteToStream(IValueWriter &writer) const
{
    const auto writeField = [this, &writer](TArticleField f) {
        switch (ArticleFieldInfo(f).kind) {
        case TArticleKind::Integer: writer.WriteInteger(Int(f)); break;
        case TArticleKind::Text: writer.WriteString(Text(f)); break;
        case TArticleKind::Double: writer.WriteDouble(Double(f)); break;
        case TArticleKind::Money: writer.WriteCurrency(Money(f)); break;
        case TArticleKind::Flag: writer.WriteBoolean(Flag(f)); break;
        }
    };
    writer.WriteInteger(AtomicMeasureID);
    writer.WriteInteger(AtomicMeasureFactor);
    writer.WriteString(AtomicMeasureName);
    writer.WriteInteger(PackMeasureID);
    writer.WriteInteger(GetID());
    // Every field before afNZOK_CODE, in enum order, except the salable flag.
    for (int f = 0; f < afNZOK_CODE; ++f)
        if (InStream(TArticleField(f)))
            writeField(TArticleField(f));
    writer.WriteString(Text(afNZOK_CODE));
    // With an empty NZOK code, none of the NZOK fields are written, and ReadFromStream, reading
    // the same empty code, skips them too.
    if (!Text(afNZOK_CODE).isEmpty())
        for (int f = afNZOK_CODE + 1; f < afADDITINAL_INFO; ++f)
            writeField(TArticleField(f));
    // Four flags in a fixed order that ReadFromStream repeats.
    for (bool flag : {RenameMeasureOnly, MeasuresModified, IsExisting, Modified})
        writer.WriteBoolean(flag);
    writer.WriteString(DeliveryPriceLimit);
    writer.WriteString(SalePriceLimit);
    writer.WriteBoolean(m_streamFlag);
    writer.WriteString(ActualizationMeasureName);
    writer.WriteString(ActualizationProducerName);
    // The two NZOK flags go as integers, 1 or 0, and are read back as nonzero tests.
    writer.WriteInteger(HasNZOKData ? 1 : 0);
    writer.WriteInteger(NZOKRowExists ? 1 : 0);
    writer.WriteString(Text(afADDITINAL_INFO));
    writer.WriteBoolean(Flag(afSHOW_ADDITIONAL_INFO_IN_DIRECT_SALE));
    writer.WriteBoolean(Flag(afSHOW_ADDITIONAL_INFO_IN_SALE_NZOK));
    Substitudes().WriteToStream(writer);
    // The row count comes first so the reader knows how many rows follow.
    writer.WriteInteger(qint32(m_measures.size()));
    for (const TArticleMeasureRow &row : m_measures) {
        for (qint32 value : {row.ID, row.ARTICLE_ID, row.MEASURE_NAME_ID, row.FACTOR})
            writer.WriteInteger(value);
        writer.WriteString(row.IS_ATOMIC);
        writer.WriteString(row.MeasureName);
    }
    // Written as "SAL_1" or "SAL_0".
    writer.WriteString(kSalableMark + (Flag(afIS_SALABLE) ? QLatin1Char('1') : QLatin1Char('0')));
}

// Reads values in the order WriteToStream writes them.
void TArticle::ReadFromStream(IValueReader &reader)
{
    TNomenclatureObject::ReadFromStream(reader);
    // Values are stored as they are: no setter runs.
    const auto readField = [this, &reader](TArticleField f) {
        // Writes straight into m_values, so no setter logic or modification marking runs.
        QVariant &value = m_values.at(f);
        switch (ArticleFieldInfo(f).kind) {
        case TArticleKind::Integer: value = reader.ReadInteger(); break;
        case TArticleKind::Text: value = reader.ReadString(); break;
        case TArticleKind::Double: value = reader.ReadDouble(); break;
        // A money value is kept as its units integer.
        case TArticleKind::Money: value = reader.ReadCurrency().Units(); break;
        case TArticleKind::Flag: value = reader.ReadBoolean(); break;
        }
    };
    AtomicMeasureID = reader.ReadInteger();
    AtomicMeasureFactor = reader.ReadInteger();
    AtomicMeasureName = reader.ReadString();
    PackMeasureID = reader.ReadInteger();
    TNomenclatureObject::SetID(reader.ReadInteger());
    for (int f = 0; f < afNZOK_CODE; ++f)
        if (InStream(TArticleField(f)))
            readField(TArticleField(f));
    readField(afNZOK_CODE);
    if (!Text(afNZOK_CODE).isEmpty())
        for (int f = afNZOK_CODE + 1; f < afADDITINAL_INFO; ++f)
            readField(TArticleField(f));
    for (bool *flag : {&RenameMeasureOnly, &MeasuresModified, &IsExisting, &Modified})
        *flag = reader.ReadBoolean();
    DeliveryPriceLimit = reader.ReadString();
    SalePriceLimit = reader.ReadString();
    m_streamFlag = reader.ReadBoolean();
    ActualizationMeasureName = reader.ReadString();
    ActualizationProducerName = reader.ReadString();
    HasNZOKData = reader.ReadInteger() != 0;
    NZOKRowExists = reader.ReadInteger() != 0;
    readField(afADDITINAL_INFO);
    readField(afSHOW_ADDITIONAL_INFO_IN_DIRECT_SALE);
    readField(afSHOW_ADDITIONAL_INFO_IN_SALE_NZOK);
    Substitudes().ReadFromStream(reader);
    m_measures.clear();
    // A count of zero or less yields no measures.
    for (qint32 count = reader.ReadInteger(); count > 0; --count) {
        TArticleMeasureRow row;
        row.ID = reader.ReadInteger();
        row.ARTICLE_ID = reader.ReadInteger();
        row.MEASURE_NAME_ID = reader.ReadInteger();
        row.FACTOR = reader.ReadInteger();
        row.IS_ATOMIC = reader.ReadString();
        // Measure names are cut to 20 characters.
        row.MeasureName = reader.ReadString().left(20);
        m_measures.push_back(row);
    }
    // An older stream may end before the salable mark.
    try {
        // With no mark, IS_SALABLE keeps whatever value it had before the read.
        if (reader.AtEnd())
            return;
        const QString mark = reader.ReadString();
        // The mark must contain "SAL_" and have at least five characters. Then the character at
        // index 4 decides: "SAL_1" gives true, and any other character gives false. A read error
        // on the mark is ignored by the empty catch.
        if (mark.contains(kSalableMark) && mark.size() >= 5)
            m_values.at(afIS_SALABLE) = mark.at(4) == QLatin1Char('1');
    } catch (const std::exception &) {
    }
}
