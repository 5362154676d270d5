#pragma once

#include "ValueStream.h"

#include <QByteArray>

// The byte form of the value stream: per value one kind byte, then its
// payload, little-endian: a Boolean one byte 0 or 1, a double eight bytes
// (IEEE 754), a currency amount eight bytes (ten-thousandths), an integer
// four bytes, a text a four-byte byte count and its UTF-8 bytes.
class TBinaryValueWriter : public IValueWriter
{
public:
    const QByteArray &Bytes() const { return m_bytes; }

    void WriteBoolean(bool value) override;
    void WriteDouble(double value) override;
    void WriteCurrency(TMoney value) override;
    void WriteInteger(qint32 value) override;
    void WriteString(const QString &value) override;

private:
    void WriteLittleEndian(quint64 value, int size);

    QByteArray m_bytes;
};

class TBinaryValueReader : public IValueReader
{
public:
    explicit TBinaryValueReader(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    bool ReadBoolean() override;
    double ReadDouble() override;
    TMoney ReadCurrency() override;
    qint32 ReadInteger() override;
    QString ReadString() override;
    bool AtEnd() const override { return m_position >= m_bytes.size(); }

private:
    // Checks the kind byte of the next value and steps over it.
    void ExpectKind(char kind);
    quint64 ReadLittleEndian(int size, char kind);

    QByteArray m_bytes;
    qsizetype m_position = 0;
};
