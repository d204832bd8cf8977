// The log document as the history reads it, piece by piece while svn prints it:
// any bytes, cut into pieces of a size taken from the input, must give what the
// same bytes give in one piece, and a document both readers accept must give
// the same entries in both.
#include <pugixml.hpp>

#include <optional>
#include <string>
#include <vector>

#include "streamagreement.h"
#include "svn/elementstream.h"
#include "svn/svndocuments.h"

namespace {

using namespace brimlow;

struct TPathWords {
    int Action;
    std::string Path, CopyFromPath;
    std::int32_t CopyFromRev;
    bool operator==(const TPathWords&) const = default;
};
struct TEntryWords {
    std::int32_t Revision;
    std::string Author, Date, Msg;
    std::vector<TPathWords> Paths;
    bool operator==(const TEntryWords&) const = default;
};
using TEntries = std::vector<TEntryWords>;

TEntryWords WordsOf(const TLogEntry& entry) {
    TEntryWords words{entry.Revision, entry.Author, entry.Date, entry.Msg, {}};
    for (const auto& path : entry.Paths) {
        words.Paths.push_back(
            {static_cast<int>(path->Action), path->Path, path->CopyFromPath, path->CopyFromRev});
    }
    return words;
}

// The entries of `document` fed in pieces of `piece` bytes; none when refused.
std::optional<TEntries> ReadStream(std::string_view document, std::size_t piece) {
    TEntries entries;
    TElementStream stream({"log", {}, "logentry"}, [&entries](const pugi::xml_node& node) {
        TLogEntry entry;
        entry.Load(node);
        entries.push_back(WordsOf(entry));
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
    TSvnLog log;
    try {
        log.LoadFromStream(document);
    } catch (const ESvnXmlError&) {
        return std::nullopt;
    }
    TEntries entries;
    for (const auto& entry : log.Entries) {
        entries.push_back(WordsOf(*entry));
    }
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::CheckStreamAgreesWithWhole(data, size, "log stream", ReadStream, ReadWhole);
    return 0;
}
