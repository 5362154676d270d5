#pragma once

#include <QByteArray>

// Pieces of component streams written out by hand for the protocol tests.

// Hex digits, spaces allowed.
inline QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

// A short string: its length byte and its bytes.
inline QByteArray Str(const QByteArray &bytes)
{
    return char(bytes.size()) + bytes;
}

// The signature, the class name and an empty component name.
inline QByteArray Header(const QByteArray &className)
{
    return "TPF0" + Str(className) + Str({});
}

// The two end-of-list markers: properties and children.
inline QByteArray End()
{
    return Hex("00 00");
}
