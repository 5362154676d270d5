#pragma once

#include <cstdint>

// The tag byte before every value of the component stream. The numbers are
// those of the chain's server, which reads and writes texts as Windows-1251
// bytes and knows the tags 0 to 20. This project writes only those.
enum class TValueType : std::uint8_t {
    vaNull = 0,        // end of a list
    vaList = 1,
    vaInt8 = 2,        // integers take the smallest of the three tags that holds them
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,    // floating point and date-time: 10-byte x87 extended
    vaString = 6,      // text up to 255 bytes: 1-byte length
    vaIdent = 7,       // enumeration identifier as a short string
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,     // 4-byte length and bytes
    vaSet = 11,
    vaLString = 12,    // text of more than 255 bytes: 4-byte length
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,       // 8-byte double; the server writes it only for variants
    vaWString = 18,    // UTF-16 text: 4-byte count of code units
    vaInt64 = 19,      // integers beyond 32 bits
    vaUTF8String = 20, // UTF-8 text: 4-byte length
    // The Free Pascal library numbers 21 as its UTF-16 "UnicodeString" text;
    // the server's platform gave 21 another meaning only after its ANSI
    // string era. Read as text, never written.
    vaUString = 21,
};

// Flags byte that may precede a component's class name (upper nibble 0xF).
enum TFilerFlag : std::uint8_t { ffInherited = 1, ffChildPos = 2, ffInline = 4 };
