// Decodes one stream of UTF-8 text that arrives in pieces: a character split
// between two pieces is kept back until its last byte arrives, so it reads whole.
// Each stream (operation log, console) needs its own decoder.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace brimlow {

class TUtf8Stream {
public:
    // The text of `piece`, after the bytes held back from the previous piece,
    // without the bytes of a character that is not yet complete.
    QString Decode(std::string_view piece);
    // The bytes still held back (a character the stream never completed), as
    // replacement characters; the decoder then starts afresh.
    QString Finish();

private:
    std::string Pending;
};

// The length of the longest beginning of `text` that does not end inside a
// UTF-8 character; invalid bytes count as whole characters.
std::size_t CompleteUtf8Length(std::string_view text);

}  // namespace brimlow
