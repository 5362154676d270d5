/*
 * Fills a freshly created record with values chosen to exercise every stream encoding. Published
 * properties get values by kind, indexed across the whole ancestor chain, and the customer and
 * packet buffers get patterned bytes with matching declared lengths. The result is a record on
 * which every IsStored check passes.
 */
#include "RecordSample.h"

#include "RecordBuffers.h"
#include "SerialDateTime.h"

namespace {

qint64 SampleInteger(const TStreamedValue &info, int index)
{
    // Cycle through the tag sizes; never the declared default, never 0.
    static const qint64 int32Values[] = {-100, 1234, 70000, -40000};
    static const qint64 int64Values[] = {5000000000LL, -77, 300, 123456789012LL};
    // The four values per kind cover different encodings: -100 fits 8 bits, 1234 needs 16, 70000
    // and -40000 need 32, and 5000000000 needs 64.
    qint64 value = info.kind == TValueKind::Int32 ? int32Values[index % 4] : int64Values[index % 4];
    // A value that equals the declared default would not be stored, so it is moved by one, e.g. a
    // default of 300 gives 301.
    if (info.declaredDefault && value == *info.declaredDefault)
        value += 1;
    return value;
}

QString SampleText(const TStreamedValue &info, int index)
{
    QString text = QStringLiteral("%1 – аптека „Здраве“ №%2").arg(QString::fromLatin1(info.name)).arg(index);
    // Every other text is longer than 255 bytes, which takes the long form.
    if (index % 2)
        text = text.repeated(8);
    return text;
}

TValue SampleValue(const TStreamedValue &info, int index)
{
    switch (info.kind) {
    case TValueKind::Int32:
    case TValueKind::Int64:
        return SampleInteger(info, index);
    case TValueKind::Boolean:
        // The opposite of the declared default, and true when there is none.
        return !(info.declaredDefault && *info.declaredDefault);
    case TValueKind::Enumeration:
        // The last identifier, e.g. 6 (csaDataReceiving) for CentralSyncActionInfo.
        return qint64(info.enumInfo->identifiers.size() - 1);
    case TValueKind::Text:
        return SampleText(info, index);
    case TValueKind::DateTime:
        return SerialDateTime::FromDateTime(QDateTime(QDate(2024, 3, 15), QTime(13, 45, 30, 250), Qt::UTC));
    case TValueKind::Binary:
    // These kinds occur only as extra values, which are filled after the property loop.
    case TValueKind::VariantInt64:
        break;
    }
    return {};
}

QByteArray SampleBytes(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + seed) & 0xFF);
    return bytes;
}

} // namespace

std::unique_ptr<TStreamableComponent> MakeSampleRecord(const TComponentClass &type)
{
    std::unique_ptr<TStreamableComponent> record = type.create();
    // mid(1) drops the leading T: TPharmServerLoginResult gives SamplePharmServerLoginResult.
    record->setObjectName(QStringLiteral("Sample") + QString::fromLatin1(type.name.mid(1)));
    int index = 0;
    for (const TStreamedValue *info : type.AllPublished())
        info->set(*record, SampleValue(*info, index++));
    // Buffers with their declared lengths, so that the record is complete.
    if (auto *customer = dynamic_cast<TCustomerInfoHolder *>(record.get())) {
        LoadBuffer(customer->CustomerInfo, SampleBytes(40, 3));
        // Setting the length from the buffer makes IsCustomerInfoComplete true, here with 40
        // bytes.
        customer->CustomerInfoLength = customer->CustomerInfo.size();
    }
    if (auto *packet = dynamic_cast<TPacketDataHolder *>(record.get())) {
        LoadBuffer(packet->Data, SampleBytes(300, 11));
        packet->PacketSize = packet->Data.size();
    }
    return record;
}
