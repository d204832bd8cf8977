// Texts kept once for the life of the process and shared by pointer.
#pragma once

#include <string>
#include <string_view>

namespace brimlow {

// A short text that recurs on record after record of a scan (a commit's
// author): each record holds one pointer, and copying a record copies no text.
// Every distinct text is kept until the process ends, so only names that repeat
// belong here, never paths or messages. Safe to make on any thread.
class TInternedText {
public:
    TInternedText() = default;  // the empty text
    explicit TInternedText(std::string_view text);
    TInternedText& operator=(std::string_view text) { return *this = TInternedText(text); }

    const std::string& Text() const { return *Shared; }

    friend bool operator==(const TInternedText& one, const TInternedText& other) {
        return one.Shared == other.Shared;  // equal texts are one text
    }
    friend bool operator==(const TInternedText& interned, std::string_view text) {
        return *interned.Shared == text;
    }

private:
    static const std::string NoText;
    const std::string* Shared = &NoText;
};

}  // namespace brimlow
