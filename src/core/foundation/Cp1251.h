#pragma once

#include <QByteArray>
#include <QString>

// Windows-1251 is the code page of every file the system reads or writes and
// of the central tables. A text that the code page cannot hold is an error,
// never a silent "?".
namespace Cp1251 {

// Encodes `text`; throws EConvertError naming the first character that
// Windows-1251 cannot hold.
QByteArray encode(const QString &text);

// Decodes Windows-1251 bytes. Every byte has a meaning except 0x98, which
// the code page leaves undefined: Qt's converter decodes it to the C1 control
// character U+0098 and encode() writes U+0098 back as 0x98, so it round-trips
// like any other byte. Rules for names refuse it as a control character.
QString decode(const QByteArray &bytes);

// True when every character of `text` exists in Windows-1251.
bool canEncode(const QString &text);

} // namespace Cp1251

namespace Cp1251 {

// Encodes `text` for a diagnostic log: a character the code page cannot hold
// is written visibly as "<U+XXXX>" instead of failing the log line.
QByteArray encodeForLog(const QString &text);

} // namespace Cp1251
