// Feeds arbitrary bytes to one svn document reader, chosen at build time by
// BRIMLOW_FUZZ_READER, and walks everything it read.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "svn/statusclassifier.h"
#include "svn/svndocuments.h"

namespace {

using namespace brimlow;

// Reads every field, so that a dangling or uninitialised one shows under the
// sanitizers; the sum only keeps the reads from being optimised away.
std::size_t Touch(std::string_view text) {
    return text.size() + (text.empty() ? 0 : static_cast<unsigned char>(text.back()));
}

[[maybe_unused]] std::size_t Walk(const TCommit& commit) {
    return Touch(commit.Author) + Touch(commit.Date) + static_cast<std::size_t>(commit.Revision);
}

[[maybe_unused]] std::size_t Walk(const std::unique_ptr<TLock>& lock) {
    return lock ? Touch(lock->Owner) + Touch(lock->Token) + Touch(lock->Comment) +
                      Touch(lock->Created)
                : 0;
}

[[maybe_unused]] std::size_t Walk(const TSvnStatus& status) {
    std::size_t sum = 0;
    for (const auto& list : status.Lists) {
        sum += Touch(list->Path) + Touch(list->ChangeListName);
        for (const auto& entry : list->Entries) {
            TStatusWords words{
                entry->ReposItem, entry->WcItem, entry->ReposProps, entry->WcProps, {}, {}};
            sum += static_cast<std::size_t>(ClassifyStatus(words, entry->Path.size() % 2 == 0));
            sum += Touch(entry->Path) + Walk(entry->Commit) + Walk(entry->WcLock) +
                   Walk(entry->ReposLock) + static_cast<std::size_t>(entry->WcRevision);
        }
    }
    return sum;
}

[[maybe_unused]] std::size_t Walk(const TSvnInfo& info) {
    const TEntry& entry = info.Entry;
    return Touch(entry.Path) + Touch(entry.URL) + Touch(entry.Repository.Root) +
           Touch(entry.Repository.UUID) + Walk(entry.Commit) + static_cast<std::size_t>(entry.Kind);
}

[[maybe_unused]] std::size_t Walk(const TSvnLog& log) {
    std::size_t sum = 0;
    for (const auto& entry : log.Entries) {
        sum += Touch(entry->Author) + Touch(entry->Date) + Touch(entry->Msg);
        for (const auto& path : entry->Paths) {
            sum += Touch(path->Path) + Touch(path->CopyFromPath) +
                   static_cast<std::size_t>(path->Action);
        }
    }
    return sum;
}

[[maybe_unused]] std::size_t Walk(const TSvnPropInfoXML& properties) {
    std::size_t sum = 0;
    for (const auto& file : properties.Files) {
        sum += Touch(file->FileName);
        for (std::size_t i = 0; i < file->Properties.Count(); ++i) {
            sum += Touch(file->Properties.Name(i)) + Touch(file->Properties.ValueFromIndex(i));
        }
    }
    return sum;
}

volatile std::size_t Sink;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    BRIMLOW_FUZZ_READER document;
    try {
        document.LoadFromStream(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const ESvnXmlError&) {
        // Refused text is an expected outcome; what was read so far is walked below.
    }
    Sink = Walk(document);
    return 0;
}
