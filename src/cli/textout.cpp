#include "cli/textout.h"

#include <algorithm>
#include <cstdint>

namespace brimlow {

namespace {

void AppendHex(std::string& out, std::string_view bytes) {
    static const char* hex = "0123456789ABCDEF";
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        out.append({'\\', 'x', hex[byte >> 4], hex[byte & 0xF]});
    }
}

}  // namespace

std::string EscapeForLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = Utf8SequenceLength(text, at);
        std::string_view piece = text.substr(at, length == 0 ? 1 : length);
        auto first = static_cast<unsigned char>(piece[0]);
        bool c1 = first == 0xC2 && length == 2 && static_cast<unsigned char>(piece[1]) < 0xA0;
        if (first == '\\') {
            out += "\\\\";
        } else if (first == '\n' || first == '\r' || first == '\t') {
            out += first == '\n' ? "\\n" : first == '\r' ? "\\r" : "\\t";
        } else if (length == 0 || first < 0x20 || first == 0x7F || c1) {
            AppendHex(out, piece);
        } else {
            out += piece;
        }
        at += piece.size();
    }
    return out;
}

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
            out += i <= count ? alphabet[(bits >> (18 - 6 * i)) & 0x3F] : '=';
        }
    }
    return out;
}

}  // namespace brimlow
