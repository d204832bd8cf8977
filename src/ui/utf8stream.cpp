#include "ui/utf8stream.h"

namespace brimlow {

namespace {

// The number of bytes of the character a lead byte starts; 1 for any other byte.
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    if (lead >= 0xE0 && lead < 0xF0) {
        return 3;
    }
    if (lead >= 0xC2 && lead < 0xE0) {
        return 2;
    }
    return 1;
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

std::size_t CompleteUtf8Length(std::string_view text) {
    // A character is at most 4 bytes: only the last 3 bytes can be an unfinished one.
    std::size_t start = text.size();
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if (!IsContinuation(byte)) {
            start = text.size() - back;
            break;
        }
    }
    if (start == text.size()) {
        return text.size();
    }
    std::size_t need = SequenceLength(static_cast<unsigned char>(text[start]));
    return text.size() - start < need ? start : text.size();
}

QString TUtf8Stream::Decode(std::string_view piece) {
    std::string_view text = piece;
    if (!Pending.empty()) {
        Pending.append(piece);
        text = Pending;
    }
    std::size_t complete = CompleteUtf8Length(text);
    QString decoded = QString::fromUtf8(text.data(), static_cast<qsizetype>(complete));
    std::string rest(text.substr(complete));
    Pending = std::move(rest);
    return decoded;
}

QString TUtf8Stream::Finish() {
    QString rest = QString::fromUtf8(Pending.data(), static_cast<qsizetype>(Pending.size()));
    Pending.clear();
    return rest;
}

}  // namespace brimlow
