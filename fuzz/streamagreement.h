// The rules a streaming reader's fuzz target checks: the input's last byte picks
// the size of the pieces, the rest is the document. Any bytes cut into pieces of
// that size must give what the same bytes give in one piece, and a document both
// the streaming and the whole-document reader accept must give the same entries.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace brimlow::fuzz {

[[noreturn]] inline void Broken(const char* reader, const char* rule) {
    std::fprintf(stderr, "%s rule broken: %s\n", reader, rule);
    std::abort();
}

// `readStream(document, piece)` and `readWhole(document)` return the entries
// read, or std::nullopt when they refuse the document.
template <class TReadStream, class TReadWhole>
void CheckStreamAgreesWithWhole(const std::uint8_t* data, std::size_t size, const char* reader,
                                TReadStream readStream, TReadWhole readWhole) {
    FuzzedDataProvider input(data, size);
    std::size_t piece = input.ConsumeIntegralInRange<std::size_t>(1, 64);
    std::string document = input.ConsumeRemainingBytesAsString();
    auto streamed = readStream(std::string_view(document), document.size() + 1);
    if (readStream(std::string_view(document), piece) != streamed) {
        Broken(reader, "pieces of any size read as the whole");
    }
    if (!streamed) {
        return;
    }
    auto whole = readWhole(std::string_view(document));
    if (whole && whole != streamed) {
        Broken(reader, "a document both readers accept gives the same entries");
    }
}

}  // namespace brimlow::fuzz
