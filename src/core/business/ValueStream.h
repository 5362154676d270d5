#pragma once

#include "foundation/Errors.h"
#include "foundation/Money.h"

#include <QString>
#include <QtGlobal>

// The typed value stream in which nomenclature objects save and restore
// themselves: each object writes its fields in a fixed order and reads them
// back in the same order.

class IValueWriter
{
public:
    virtual ~IValueWriter() = default;
    virtual void WriteBoolean(bool value) = 0;
    virtual void WriteDouble(double value) = 0;
    virtual void WriteCurrency(TMoney value) = 0;
    virtual void WriteInteger(qint32 value) = 0;
    virtual void WriteString(const QString &value) = 0;
};

// Every read checks the kind and the length of the next value: a stream cut
// short or holding another kind of value raises EValueStreamError.
class IValueReader
{
public:
    virtual ~IValueReader() = default;
    virtual bool ReadBoolean() = 0;
    virtual double ReadDouble() = 0;
    virtual TMoney ReadCurrency() = 0;
    virtual qint32 ReadInteger() = 0;
    virtual QString ReadString() = 0;
    // True when no value is left.
    virtual bool AtEnd() const = 0;
};

// A value stream that is cut short, holds another kind of value than the one
// read, or holds bytes that are no valid value.
class EValueStreamError : public EKCentralError
{
public:
    using EKCentralError::EKCentralError;
};
