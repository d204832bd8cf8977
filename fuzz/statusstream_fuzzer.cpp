// The status document as the scan reads it, piece by piece while svn prints it:
// any bytes, cut into pieces of a size taken from the input, must give what the
// same bytes give in one piece, and a document both readers accept must give
// the same entries in both. (The stream checks the markup around the entries
// less strictly: it takes "<status//>", which the whole-document reader refuses.)
#include <optional>
#include <string>
#include <vector>

#include "streamagreement.h"
#include "svn/statusstream.h"
#include "svn/svndocuments.h"

namespace {

using namespace brimlow;

struct TEntryWords {
    std::string Path, ReposItem, WcItem, ReposProps, WcProps;
    bool operator==(const TEntryWords&) const = default;
};
using TEntries = std::vector<TEntryWords>;

// The entries of `document` fed in pieces of `piece` bytes; none when refused.
std::optional<TEntries> ReadStream(std::string_view document, std::size_t piece) {
    TEntries entries;
    TStatusStream stream([&entries](std::string_view path, const TStatusWords& words) {
        entries.push_back({std::string(path), std::string(words.ReposItem),
                           std::string(words.WcItem), std::string(words.ReposProps),
                           std::string(words.WcProps)});
    });
    for (std::size_t at = 0; at < document.size(); at += piece) {
        stream.Feed(document.substr(at, piece));
    }
    try {
        stream.Finish();
    } catch (const ESvnXmlError&) {
        return std::nullopt;
    }
    return entries;
}

std::optional<TEntries> ReadWhole(std::string_view document) {
    TSvnStatus status;
    try {
        status.LoadFromStream(document);
    } catch (const ESvnXmlError&) {
        return std::nullopt;
    }
    TEntries entries;
    for (const auto& list : status.Lists) {
        for (const auto& entry : list->Entries) {
            entries.push_back(
                {entry->Path, entry->ReposItem, entry->WcItem, entry->ReposProps, entry->WcProps});
        }
    }
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::CheckStreamAgreesWithWhole(data, size, "status stream", ReadStream, ReadWhole);
    return 0;
}
