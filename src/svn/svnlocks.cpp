// The lock of one item read from svn's info documents, and the outcome of svn's
// lock and unlock read from its error output.
#include "svn/svnlocks.h"

#include <pugixml.hpp>

#include <array>
#include <optional>
#include <utility>

#include "svn/svndocuments.h"
#include "svn/svnversioncontrol.h"

namespace brimlow {

namespace {

// svn's codes for the failures the window answers with a question of its own.
constexpr std::array<std::pair<std::string_view, TLockOutcome>, 4> LockFailures = {{
    {"W160042", TLockOutcome::OutOfDate},
    {"W160035", TLockOutcome::LockedByOther},
    {"W160039", TLockOutcome::NotOwner},
    {"E195013", TLockOutcome::NotLockedHere},
}};

// The lock element of an info document's first entry, in `lock` when there is
// one; false when the document cannot be read (svn could not tell).
bool ReadInfoLock(std::string_view document, std::optional<TLock>& lock) {
    pugi::xml_document xml;
    if (document.empty() || !xml.load_buffer(document.data(), document.size())) {
        return false;
    }
    if (pugi::xml_node node = xml.child("info").child("entry").child("lock")) {
        lock.emplace().Load(node);
    }
    return true;
}

}  // namespace

TLockOutcome ClassifyLockFailure(std::string_view errorOutput) {
    for (const auto& [code, outcome] : LockFailures) {
        if (errorOutput.find(code) != std::string_view::npos) {
            return outcome;
        }
    }
    return IsSvnError(errorOutput) || errorOutput.find("svn: warning: W") != std::string_view::npos
               ? TLockOutcome::Failed
               : TLockOutcome::Done;
}

TLockState LockFromInfo(std::string_view workingInfo, std::string_view headInfo) {
    std::optional<TLock> mine;
    std::optional<TLock> theirs;
    ReadInfoLock(workingInfo, mine);
    const bool asked = ReadInfoLock(headInfo, theirs);
    // Without the repository's word this copy's lock is taken as still held:
    // only the repository can tell that it was broken or stolen.
    const std::optional<TLock>& shown = asked ? theirs : mine;
    TLockState lock;
    if (shown) {
        lock.Owner = shown->Owner;
        lock.Comment = shown->Comment;
        lock.Created = shown->Created;
    }
    lock.Here = mine && (!asked || (theirs && mine->Token == theirs->Token));
    lock.Broken = mine && !lock.Here;
    return lock;
}

}  // namespace brimlow
