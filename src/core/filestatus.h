// Records that flow from a back end to the main window: one working-copy item
// (TFileStatus) and one history entry (TChangeLog), with the state and action
// enumerations and their display texts.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/hugepages.h"
#include "core/itemfacts.h"

namespace brimlow {

// The ordinals are stored and compared; never reorder.
enum class TFileState : std::uint8_t {
    fsNoChanges = 0,
    fsChangedRemotely = 1,
    fsChangedLocally = 2,
    fsConflict = 3,
    fsPropsChangedRemotely = 4,
    fsPropsChangedLocally = 5,
    fsPropsConflict = 6,
    fsAddedRemotely = 7,
    fsAddedLocally = 8,
    fsRemovedRemotely = 9,
    fsDeletedLocally = 10,
};
inline constexpr int FileStateCount = 11;

enum class TFileAction : std::uint8_t {
    faNone = 0,
    faUpload = 1,
    faUpdateLocal = 2,
    faRemoveRemote = 3,
    faDeleteLocal = 4,
};
inline constexpr int FileActionCount = 5;

// Display texts indexed by ordinal (spelling is the program's own and is kept).
extern const std::array<std::string_view, FileStateCount> FileStateTexts;
extern const std::array<std::string_view, FileActionCount> FileActionTexts;

std::string_view FileStateText(TFileState state);
std::string_view FileActionText(TFileAction action);

// The enumerator's own name ("fsChangedLocally"), as machine-readable output uses it.
std::string_view FileStateName(TFileState state);
std::string_view FileActionName(TFileAction action);

// The folder the paths of records are relative to, ending in a separator;
// one text shared by the records of a scan.
using TRootPath = std::shared_ptr<const std::string>;
// `folder` as a TRootPath: a separator is added when it does not end in one.
TRootPath MakeRootPath(std::string_view folder);

// One working-copy item. Texts are UTF-8. State is the word the lists show,
// derived from Facts; what a batch does with the item is decided from Facts.
// Records live in a pool of their own: a scan makes them by the hundred
// thousand, and its memory is then fetched from the system in large pieces.
class TFileStatus {
public:
    std::string Path;  // relative to Root, "." for the root itself
    TRootPath Root;    // the working-copy root; none for a record not made by a scan
    bool IsDirectory = false;
    TFileState State = TFileState::fsNoChanges;
    TFileAction Action = TFileAction::faNone;
    TItemFacts Facts;

    // Root followed by Path: the item on disk; "" without a Root.
    std::string FullPath() const;

    static void* operator new(std::size_t size);
    static void operator delete(void* record, std::size_t size) noexcept;
};

// A list that owns its records; producers only append. A scan's list holds a
// pointer per item, megabytes of them: those come in huge pages.
using TFileStatusList =
    std::vector<std::unique_ptr<TFileStatus>, THugePageAllocator<std::unique_ptr<TFileStatus>>>;
// A list of records owned elsewhere.
using TFileStatusRefs = std::vector<TFileStatus*>;

// One history entry. Paths holds one line per changed path: mark, blank, path, CR.
class TChangeLog {
public:
    std::string Revision;
    std::string Author;
    std::string Date;
    std::string Message;
    std::string Paths;
};

using TChangeLogList = std::vector<std::unique_ptr<TChangeLog>>;

// The action stored when the user asks for `requested` on an item of `state`.
// No combination is refused here; the changes page decides which rows it touches.
TFileAction EffectiveAction(TFileState state, TFileAction requested);

}  // namespace brimlow
