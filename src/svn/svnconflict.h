// What svn records about the conflicts of one item (read from `svn info
// --xml`), what it means in words, and how svn is told how it ended.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimlow {

class TStringList;
class TSVNVersionControl;

// One side of the change that met a local one: the repository item svn
// names "source-left" (before the change) or "source-right" (after it).
struct TConflictSource {
    std::string ReposURL;     // the repository root
    std::string PathInRepos;  // below the root, without a leading "/"
    std::int32_t Revision = 0;
    std::string Kind;  // "file", "dir" or "none" (the item is absent there)
};

// The facts of the conflicts svn holds on one item. Paths are absolute, as
// svn writes them.
struct TConflictRecord {
    bool Text = false;
    std::string BaseFile;    // the common ancestor (".r4", ".merge-left.r4")
    std::string MineFile;    // the local version (".mine", ".working")
    std::string TheirsFile;  // the incoming version (".r5", ".merge-right.r5")
    bool Properties = false;
    std::string RejectFile;  // the ".prej" file, when svn names it
    bool Tree = false;
    std::string Operation;  // "update", "switch" or "merge"
    std::string Action;     // the incoming change: "edit", "add", "delete", "replace"
    std::string Reason;     // the local one: "edit", "obstruction", "delete", "missing",
                            // "unversioned", "add", "replace", "moved-away", "moved-here"
    std::string Kind;       // of the tree conflict's victim
    TConflictSource Left;   // of the first conflict listed
    TConflictSource Right;
    bool Any() const { return Text || Properties || Tree; }
};

// The record of the first entry of an info document; an entry without
// conflicts gives an empty record. Throws ESvnXmlError for text that is not XML.
TConflictRecord ReadConflictRecord(std::string_view infoDocument);

// How svn is told a conflict ended ("svn resolve --accept ...").
enum class TConflictAccept : std::uint8_t {
    caWorking,        // the working item as it stands is the resolution
    caMineFull,       // the local version, whole
    caTheirsFull,     // the incoming version, whole
    caMineConflict,   // tree conflicts on a moved or deleted item: keep the local move
    caTheirsConflict  // ... : break the local move, take the incoming change
};
// svn's word for `accept`.
const char* AcceptWord(TConflictAccept accept);

// The tree conflict of `record` in words: what came in and what was here.
std::string DescribeTreeConflict(const TConflictRecord& record);
// The resolutions svn accepts for the tree conflict of `record` without
// asking: always the working item as it stands; for an incoming edit of an
// item moved away here (or of a folder deleted or replaced here) also the
// local move kept or broken.
std::vector<TConflictAccept> TreeConflictChoices(const TConflictRecord& record);

// One conflicted property: its value before the incoming change, after it
// and here; none where the property is absent.
struct TPropertyConflict {
    std::string Name;
    std::optional<std::string> Base;
    std::optional<std::string> Mine;
    std::optional<std::string> Theirs;
};

// The three versions of a conflicted text file.
struct TTextConflict {
    std::string Base;
    std::string Mine;
    std::string Theirs;
    std::int32_t BaseRevision = 0;
    std::int32_t TheirsRevision = 0;
};

// Everything the conflict view shows of one item.
struct TItemConflict {
    std::string Reason;  // why the conflict could not be read; empty when it was
    TConflictRecord Record;
    std::optional<TTextConflict> Text;
    std::vector<TPropertyConflict> Properties;
};

// Reads the conflicts of `path` (relative to the project folder): svn's
// record, the three files of a text conflict and the three values of each
// conflicted property (the two repository values read at the revisions svn
// records). Never throws: a failure is in Reason.
TItemConflict ReadItemConflict(TSVNVersionControl& vc, const std::string& path);

// The properties whose local and incoming changes meet: changed between
// `base` and `theirs`, and changed here to a third value. The lists hold
// name=value lines, as TSvnPropInfoXML gives them.
std::vector<TPropertyConflict> ConflictedProperties(const TStringList& base,
                                                    const TStringList& mine,
                                                    const TStringList& theirs);

enum class TResolveOutcome : std::uint8_t {
    roResolved,
    roMarkersLeft,    // caWorking refused: the file still holds svn's markers
    roNotConflicted,  // svn holds no conflict on the item
    roFailed          // svn refused; its messages are in the operation log
};

// Tells svn how the conflicts of `path` ended. caWorking is refused while the
// file of a text conflict still holds svn's markers.
TResolveOutcome ResolveConflict(TSVNVersionControl& vc, const std::string& path,
                                TConflictAccept accept);

// Sets property `name` of `path` to `value`, or removes it when there is none.
// False when svn refused.
bool SetConflictedProperty(TSVNVersionControl& vc, const std::string& path, const std::string& name,
                           const std::optional<std::string>& value);

}  // namespace brimlow
