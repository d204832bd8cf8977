#include "core/showntext.h"

#include <algorithm>

namespace brimlow {

namespace {

unsigned char Byte(std::string_view text, std::size_t at) {
    return static_cast<unsigned char>(text[at]);
}

void AppendHex(std::string& out, std::string_view bytes) {
    static const char* hex = "0123456789ABCDEF";
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        out.append({'\\', 'x', hex[byte >> 4], hex[byte & 0xF]});
    }
}

// Whether the valid sequence `piece` is a C1 control (U+0080..U+009F).
bool IsC1(std::string_view piece) {
    return piece.size() == 2 && Byte(piece, 0) == 0xC2 && Byte(piece, 1) < 0xA0;
}

// The "\uXXXX" form of the valid sequence `piece` when it is a bidirectional
// control (U+202A..U+202E, U+2066..U+2069) or a line or paragraph separator
// (U+2028, U+2029), which the window would break a line at; empty otherwise.
std::string BidiEscape(std::string_view piece) {
    if (piece.size() != 3 || Byte(piece, 0) != 0xE2) {
        return {};
    }
    unsigned second = Byte(piece, 1);
    unsigned third = Byte(piece, 2);
    bool embedding = second == 0x80 && third >= 0xA8 && third <= 0xAE;
    bool isolate = second == 0x81 && third >= 0xA6 && third <= 0xA9;
    if (!embedding && !isolate) {
        return {};
    }
    static const char* hex = "0123456789ABCDEF";
    unsigned point = 0x2000 | ((second & 0x3F) << 6) | (third & 0x3F);
    return {'\\', 'u', '2', '0', hex[(point >> 4) & 0xF], hex[point & 0xF]};
}

// Appends `text` to `out`, escaped by the shared rule; `asLine` selects
// ShownName's treatment of line breaks, tabs, backslashes and bytes that are not
// UTF-8.
void AppendEscaped(std::string& out, std::string_view text, bool asLine) {
    out.reserve(out.size() + text.size());
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = Utf8SequenceLength(text, at);
        std::string_view piece = text.substr(at, length == 0 ? 1 : length);
        at += piece.size();
        unsigned char first = Byte(piece, 0);
        bool kept = first == '\n' || first == '\r' || first == '\t';
        if (kept && !asLine) {
            out += piece;
        } else if (kept || first == '\\') {
            out += first == '\n' ? "\\n" : first == '\r' ? "\\r" : first == '\t' ? "\\t" : "\\\\";
        } else if (first < 0x20 || first == 0x7F || IsC1(piece) || (length == 0 && asLine)) {
            AppendHex(out, piece);
        } else if (std::string bidi = BidiEscape(piece); !bidi.empty()) {
            out += bidi;
        } else {
            out += piece;
        }
    }
}

std::string Escape(std::string_view text, bool asLine) {
    std::string out;
    AppendEscaped(out, text, asLine);
    return out;
}

// Whether ShownText escapes `byte` or looks at it further: a control character
// other than a line break or tab, DEL, or a byte past ASCII. Branch-free and a
// byte wide, so that the compiler checks sixteen bytes at once.
unsigned char OddByte(unsigned char byte) {
    // Below 0x20 or from 0x7F up: one unsigned comparison once 0x20 is taken off.
    const bool outside = static_cast<unsigned char>(byte - 0x20) >= 0x5F;
    return static_cast<unsigned char>(outside & (byte != '\n') & (byte != '\r') & (byte != '\t'));
}

// Whether `text` holds no OddByte; svn's output runs through it whole, in
// blocks of a fixed size the compiler can check in parallel.
bool PlainAscii(std::string_view text) {
    constexpr std::size_t BlockSize = 64;
    std::size_t at = 0;
    for (; at + BlockSize <= text.size(); at += BlockSize) {
        unsigned char odd = 0;
        for (std::size_t i = 0; i < BlockSize; ++i) {
            odd |= OddByte(Byte(text, at + i));
        }
        if (odd != 0) {
            return false;
        }
    }
    for (; at < text.size(); ++at) {
        if (OddByte(Byte(text, at)) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    unsigned char first = Byte(text, at);
    if (first < 0x80) {
        return 1;
    }
    std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
    if (first < 0xC2 || first > 0xF4 || at + length > text.size()) {
        return 0;
    }
    // The second byte's range narrows after a few lead bytes.
    unsigned char low = first == 0xE0 ? 0xA0 : first == 0xF0 ? 0x90 : 0x80;
    unsigned char high = first == 0xED ? 0x9F : first == 0xF4 ? 0x8F : 0xBF;
    for (std::size_t i = 1; i < length; ++i) {
        unsigned char next = Byte(text, at + i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return length;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = Utf8SequenceLength(text, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

std::string ShownName(std::string_view name) {
    return Escape(name, true);
}

bool ShowsAsIs(std::string_view name) {
    bool ascii = std::all_of(name.begin(), name.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x7F && c != '\\';
    });
    return ascii || ShownName(name) == name;
}

std::string ShownText(std::string_view text) {
    return PlainAscii(text) ? std::string(text) : Escape(text, false);
}

std::string_view TShownTextStream::Feed(std::string_view piece) {
    std::string_view text = piece;
    if (!Held.empty()) {
        Held.append(piece);
        text = Held;
    }
    // A lead byte among the last three whose sequence runs past the end.
    std::size_t keep = text.size();
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        unsigned char byte = Byte(text, text.size() - back);
        if (byte >= 0xC0) {
            std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            keep = length > back ? text.size() - back : text.size();
            break;
        }
        if (byte < 0x80) {
            break;
        }
    }
    std::string_view complete = text.substr(0, keep);
    std::string_view shown = complete;
    if (!PlainAscii(complete)) {
        Shown.clear();
        AppendEscaped(Shown, complete, false);
        shown = Shown;
    } else if (complete.data() != piece.data()) {
        Shown.assign(complete);  // `complete` is in Held, which changes below
        shown = Shown;
    }
    std::string rest(text.substr(keep));  // at most three bytes; `text` may be Held
    Held = std::move(rest);
    return shown;
}

}  // namespace brimlow
