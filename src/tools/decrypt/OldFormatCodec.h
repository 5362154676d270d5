#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The encoding of old-format NZOK lists as this system stores them:
//
//   bytes 0..7    the signature "KCNZOLD1"
//   bytes 8..11   the length of the plain list, unsigned 32-bit little-endian
//   bytes 12..15  the CRC-32 (zlib) of the plain list, little-endian
//   bytes 16..    the plain list, every byte XOR-ed with a key stream:
//                 k(0) = 0xA7, k(i+1) = (k(i) * 5 + 0x3B) mod 256
//
// The plain list is Windows-1251 text lines with TAB-separated fields, the
// first field of the first line the list's date "DD.MM.YYYY"; the codec does
// not look inside it.
namespace OldFormatCodec {

std::string Encode(const std::string &plain);

// The plain list, or nothing when `encoded` is not an encoded list (wrong
// signature, a length that does not match, a wrong checksum).
std::optional<std::string> Decode(const std::string &encoded);

} // namespace OldFormatCodec
