/*
 * Turns the lock facts of a status record into one TLockState and words such a state for the user.
 * ItemLockOf chooses which lock to report and compares tokens; LockDescription builds one line
 * from owner, date and comment, and LockDateText shortens the date.
 */
#include "core/itemlock.h"

#include <algorithm>

namespace brimlow {

std::string LockDateText(const std::string& created) {
    // "YYYY-MM-DDTHH:MM" and more
    constexpr std::size_t MinuteEnd = 16;
    // The size test comes first, so the fixed positions read after it lie inside the text.
    if (created.size() < MinuteEnd || created[4] != '-' || created[10] != 'T' ||
        created[13] != ':' || !created.ends_with('Z')) {
        return created;
    }
    std::string text = created.substr(0, MinuteEnd);
    text[10] = ' ';
    return text + " UTC";
}

std::string LockDescription(const TLockState& lock) {
    if (!lock.Locked()) {
        return {};
    }
    std::string text = "locked by " + lock.Owner;
    if (!lock.Created.empty()) {
        text += " since " + LockDateText(lock.Created);
    }
    if (!lock.Comment.empty()) {
        std::string comment = lock.Comment;
        std::replace_if(
            comment.begin(), comment.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
        text += ": " + comment;
    }
    return text;
}

TLockState ItemLockOf(const TFileStatus& record) {
    const TItemLock* here = record.Facts.HereLock();
    const TItemLock* repos = record.Facts.ReposLock();
    // A repository lock is the repository's word; without any, a scan that did
    // not ask it knows this copy's lock only.
    const TItemLock* shown = repos != nullptr || record.Facts.ReposAsked ? repos : here;
    TLockState lock;
    if (shown != nullptr) {
        lock.Owner = shown->Owner;
        lock.Comment = shown->Comment;
        lock.Created = shown->Created;
    }
    // When the repository was asked and has no lock, shown is null: a token held here then gives
    // Here false, Broken true and an empty Owner. When it was not asked and repos is null, shown
    // is here itself, so the tokens match.
    lock.Here = here != nullptr && shown != nullptr && here->Token == shown->Token;
    lock.Broken = here != nullptr && !lock.Here;
    return lock;
}

}  // namespace brimlow
