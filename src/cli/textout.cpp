/*
 * Turns bytes into base64 text, three at a time: a group is packed into 24 bits and read out as
 * four six-bit indexes into the alphabet.
 */
#include "cli/textout.h"

#include <algorithm>
#include <cstdint>

namespace brimlow {

std::string EncodeBase64(std::string_view bytes) {
    static const char* alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            std::uint32_t byte = i < count ? static_cast<unsigned char>(bytes[at + i]) : 0;
            bits = (bits << 8) | byte;
        }
        for (std::size_t i = 0; i < 4; ++i) {
            // A group of n bytes fills n + 1 characters and the rest is padding: the single byte
            // "M" (0x4D) becomes 0x4D0000, indexes 19 and 16, so "TQ==".
            out += i <= count ? alphabet[(bits >> (18 - 6 * i)) & 0x3F] : '=';
        }
    }
    return out;
}

}  // namespace brimlow
