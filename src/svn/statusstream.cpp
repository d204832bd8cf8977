#include "svn/statusstream.h"

#include <pugixml.hpp>

namespace brimlow {

namespace {

// Reads a "lock" child of `status`; false when there is none.
bool ReadLock(const pugi::xml_node& status, TLockWords& lock) {
    pugi::xml_node node = status.child("lock");
    if (node.type() != pugi::node_element) {
        return false;
    }
    lock.Token = node.child_value("token");
    lock.Owner = node.child_value("owner");
    lock.Comment = node.child_value("comment");
    lock.Created = node.child_value("created");
    return true;
}

// The attributes of "wc-status" in one walk: svn writes them in no fixed order.
// The walk runs from the last attribute back, so a repeated attribute counts as
// its first occurrence, as in a lookup by name.
void ReadWorkingStatus(const pugi::xml_node& wc, TStatusWords& words) {
    for (pugi::xml_attribute attribute = wc.last_attribute(); attribute;
         attribute = attribute.previous_attribute()) {
        std::string_view name = attribute.name();
        std::string_view value = attribute.value();
        if (name == "item") {
            words.WcItem = value;
        } else if (name == "props") {
            words.WcProps = value;
        } else if (name == "revision") {
            words.Revision = value;
        } else if (name == "copied") {
            words.Copied = value;
        } else if (name == "tree-conflicted") {
            words.TreeConflicted = value;
        } else if (name == "wc-locked") {
            words.WcLocked = value;
        } else if (name == "switched") {
            words.Switched = value;
        } else if (name == "moved-from") {
            words.MovedFrom = value;
        } else if (name == "moved-to") {
            words.MovedTo = value;
        }
    }
    if (pugi::xml_node commit = wc.child("commit"); commit.type() == pugi::node_element) {
        words.CommitRevision = commit.attribute("revision").value();
        words.CommitAuthor = commit.child_value("author");
    }
    words.HasHereLock = ReadLock(wc, words.HereLock);
}

TStatusWords WordsOf(const pugi::xml_node& entry, const pugi::xml_node& list) {
    TStatusWords words;
    if (pugi::xml_node wc = entry.child("wc-status"); wc.type() == pugi::node_element) {
        ReadWorkingStatus(wc, words);
    }
    if (pugi::xml_node repos = entry.child("repos-status"); repos.type() == pugi::node_element) {
        words.ReposItem = repos.attribute("item").value();
        words.ReposProps = repos.attribute("props").value();
        words.HasReposLock = ReadLock(repos, words.ReposLock);
    }
    if (std::string_view(list.name()) == "changelist") {
        words.ChangeList = list.attribute("name").value();
    }
    return words;
}

}  // namespace

TStatusStream::TStatusStream(TStatusEntryVisitor visitor)
    : Stream({"status", {"target", "changelist"}, "entry"},
             [this, visitor = std::move(visitor)](const pugi::xml_node& entry) {
                 visitor(entry.attribute("path").value(), WordsOf(entry, Stream.CurrentList()));
             }) {}

}  // namespace brimlow
