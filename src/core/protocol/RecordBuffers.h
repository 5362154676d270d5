#pragma once

#include "StreamedValue.h"

#include <QBuffer>
#include <QList>

// Replaces the contents of `buffer` with `bytes` and positions it at its start.
void LoadBuffer(QBuffer &buffer, const QByteArray &bytes);

// The customer information of a login record: a buffer the record owns and the
// declared length of its contents, stored as "CustomerInfo" and "PrivateProperties".
class TCustomerInfoHolder
{
public:
    TCustomerInfoHolder() { CustomerInfo.open(QIODevice::ReadWrite); }

    // The buffer is not empty and holds exactly the declared length.
    bool IsCustomerInfoComplete() const
    {
        return CustomerInfo.size() > 0 && CustomerInfo.size() == CustomerInfoLength;
    }

    QBuffer CustomerInfo;
    qint64 CustomerInfoLength = 0;

    template <class Owner>
    static QList<TStreamedValue> ExtraValues();
};

// The data of a login packet record: a buffer the record owns, stored as
// "Data", whose declared length is the published PacketSize.
class TPacketDataHolder
{
public:
    TPacketDataHolder() { Data.open(QIODevice::ReadWrite); }

    // PacketSize is positive and the buffer holds exactly that many bytes.
    bool IsDataComplete() const { return PacketSize > 0 && Data.size() == PacketSize; }

    qint64 PacketSize = 0;
    QBuffer Data;

    template <class Owner>
    static QList<TStreamedValue> ExtraValues();
};

template <class Owner>
QList<TStreamedValue> TCustomerInfoHolder::ExtraValues()
{
    TStreamedValue info{"CustomerInfo", TValueKind::Binary, nullptr, {}, {}, {}};
    info.get = [](const TStreamableComponent &c) -> TValue { return static_cast<const Owner &>(c).CustomerInfo.data(); };
    info.set = [](TStreamableComponent &c, const TValue &v) {
        LoadBuffer(static_cast<Owner &>(c).CustomerInfo, std::get<QByteArray>(v));
    };
    TStreamedValue length{"PrivateProperties", TValueKind::VariantInt64, nullptr, {}, {}, {}};
    length.get = [](const TStreamableComponent &c) -> TValue { return static_cast<const Owner &>(c).CustomerInfoLength; };
    length.set = [](TStreamableComponent &c, const TValue &v) {
        static_cast<Owner &>(c).CustomerInfoLength = std::get<qint64>(v);
    };
    return {info, length};
}

template <class Owner>
QList<TStreamedValue> TPacketDataHolder::ExtraValues()
{
    TStreamedValue data{"Data", TValueKind::Binary, nullptr, {}, {}, {}};
    data.get = [](const TStreamableComponent &c) -> TValue { return static_cast<const Owner &>(c).Data.data(); };
    data.set = [](TStreamableComponent &c, const TValue &v) {
        LoadBuffer(static_cast<Owner &>(c).Data, std::get<QByteArray>(v));
    };
    return {data};
}
