/*
 * Encodes and decodes old-format lists as a 16-byte header (signature, plain length, CRC-32 of the
 * plain bytes) followed by the plain bytes XOR-ed with a byte-wise key stream. XOR with the same
 * stream undoes itself, so Encode and Decode share ApplyKeyStream. Decode checks the header before
 * unmasking and the checksum after it.
 */
#include "OldFormatCodec.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace {

constexpr char kSignature[] = "KCNZOLD1";
constexpr std::size_t kSignatureSize = sizeof(kSignature) - 1;
// The signature's 8 characters without the terminating null plus two 4-byte fields give 16.
constexpr std::size_t kHeaderSize = kSignatureSize + 8;

// XORs `text` in place with the key stream.
void ApplyKeyStream(std::string &text)
{
    unsigned key = 0xA7;
    for (char &c : text) {
        c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
        // The key stays within one byte, and each key depends only on the one before, so every
        // call starts the same stream.
        key = (key * 5 + 0x3B) & 0xFF;
    }
}

std::uint32_t Crc32(const std::string &text)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto *bytes = reinterpret_cast<const Bytef *>(text.data());
    for (std::size_t done = 0; done < text.size();) {
        // zlib's crc32 takes a uInt length, so a longer text goes in chunks, with the running crc
        // carried across them.
        const std::size_t n = std::min<std::size_t>(text.size() - done, std::numeric_limits<uInt>::max());
        crc = crc32(crc, bytes + done, static_cast<uInt>(n));
        done += n;
    }
    return static_cast<std::uint32_t>(crc);
}

void PutUInt32(std::string &out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint32_t GetUInt32(const std::string &in, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t(static_cast<unsigned char>(in[at + std::size_t(i)])) << (8 * i);
    return value;
}

} // namespace

namespace OldFormatCodec {

std::string Encode(const std::string &plain)
{
    std::string out(kSignature, kSignatureSize);
    PutUInt32(out, static_cast<std::uint32_t>(plain.size()));
    PutUInt32(out, Crc32(plain));
    std::string body = plain;
    ApplyKeyStream(body);
    return out + body;
}

std::optional<std::string> Decode(const std::string &encoded)
{
    if (encoded.size() < kHeaderSize || encoded.compare(0, kSignatureSize, kSignature) != 0)
        return std::nullopt;
    // A length field that differs from the bytes actually present rejects a truncated or extended
    // file before unmasking.
    if (GetUInt32(encoded, kSignatureSize) != encoded.size() - kHeaderSize)
        return std::nullopt;
    std::string plain = encoded.substr(kHeaderSize);
    ApplyKeyStream(plain);
    // The checksum covers the plain text, so it catches damaged bytes as well as a wrong key
    // stream.
    if (Crc32(plain) != GetUInt32(encoded, kSignatureSize + 4))
        return std::nullopt;
    return plain;
}

} // namespace OldFormatCodec
