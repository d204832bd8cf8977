#include "core/filestatus.h"

#include "base/markedtext.h"
#include "base/pathtext.h"
#include "core/blockpool.h"

namespace brimlow {

const std::array<std::string_view, FileStateCount> FileStateTexts = {
    TrNoop("No Changes"),
    TrNoop("Changed remotely"),
    TrNoop("Changed localy"),
    TrNoop("Conflict"),
    TrNoop("Properties changed remotely"),
    TrNoop("Properies changed localy"),
    TrNoop("Properties Conflict"),
    TrNoop("Added to project"),
    TrNoop("Added localy"),
    TrNoop("Removed from project"),
    TrNoop("Deleted localy"),
};

const std::array<std::string_view, FileActionCount> FileActionTexts = {
    TrNoop("No changes"),         TrNoop("Upload to remote"),  TrNoop("Update local file"),
    TrNoop("Remove from remote"), TrNoop("Delete local file"),
};

namespace {
constexpr std::array<std::string_view, FileStateCount> StateNames = {
    "fsNoChanges",       "fsChangedRemotely",      "fsChangedLocally",
    "fsConflict",        "fsPropsChangedRemotely", "fsPropsChangedLocally",
    "fsPropsConflict",   "fsAddedRemotely",        "fsAddedLocally",
    "fsRemovedRemotely", "fsDeletedLocally",
};
constexpr std::array<std::string_view, FileActionCount> ActionNames = {
    "faNone", "faUpload", "faUpdateLocal", "faRemoveRemote", "faDeleteLocal",
};
}  // namespace

std::string_view FileStateText(TFileState state) {
    return FileStateTexts.at(static_cast<std::size_t>(state));
}

std::string_view FileActionText(TFileAction action) {
    return FileActionTexts.at(static_cast<std::size_t>(action));
}

std::string_view FileStateName(TFileState state) {
    return StateNames.at(static_cast<std::size_t>(state));
}

std::string_view FileActionName(TFileAction action) {
    return ActionNames.at(static_cast<std::size_t>(action));
}

namespace {

// Records outlive every static object (a list may be dropped at exit), so the
// pool is never destroyed.
TBlockPool& RecordPool() {
    static auto* pool = new TBlockPool(sizeof(TFileStatus));
    return *pool;
}

// Under AddressSanitizer every record comes from the system's allocator, so
// that a record used after it was dropped is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool Pooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Pooled = false;
#else
constexpr bool Pooled = true;
#endif
#else
constexpr bool Pooled = true;
#endif

}  // namespace

TRootPath MakeRootPath(std::string_view folder) {
    std::string root(folder);
    if (!EndsInSeparator(root)) {
        root += PathSeparator;
    }
    return std::make_shared<const std::string>(std::move(root));
}

std::string TFileStatus::FullPath() const {
    if (!Root) {
        return {};
    }
    std::string full;
    full.reserve(Root->size() + Path.size());
    return full.append(*Root).append(Path);
}

// A class derived from TFileStatus, of another size, takes the usual way.
void* TFileStatus::operator new(std::size_t size) {
    return Pooled && size == sizeof(TFileStatus) ? RecordPool().Allocate() : ::operator new(size);
}

void TFileStatus::operator delete(void* record, std::size_t size) noexcept {
    if (Pooled && size == sizeof(TFileStatus)) {
        RecordPool().Free(record);
    } else {
        // the unsized form: clang offers the sized one only with -fsized-deallocation
        ::operator delete(record);
    }
}

TFileAction EffectiveAction(TFileState /*state*/, TFileAction requested) {
    return requested;
}

}  // namespace brimlow
