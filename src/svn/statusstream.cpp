#include "svn/statusstream.h"

#include <pugixml.hpp>

#include <array>

namespace brimlow {

namespace {

// Reads a "lock" element.
void ReadLock(const pugi::xml_node& node, TLockWords& lock) {
    lock.Token = node.child_value("token");
    lock.Owner = node.child_value("owner");
    lock.Comment = node.child_value("comment");
    lock.Created = node.child_value("created");
}

// The attributes of "wc-status" in one walk: svn writes them in no fixed order.
// The walk runs from the last attribute back, so a repeated attribute counts as
// its first occurrence, as in a lookup by name.
void ReadWorkingAttributes(const pugi::xml_node& wc, TStatusWords& words) {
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
}

// For each name in `names`, the first child of `node` of that name, as
// node.child(name) finds it: `read` is called with it when it is an element.
// One walk over the children instead of one per name: this runs for every item
// of a scan. The names are literals.
template <std::size_t N, class TRead>
void ReadFirstChildren(const pugi::xml_node& node, const std::array<std::string_view, N>& names,
                       TRead read) {
    std::array<bool, N> seen{};
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        std::string_view name = child.name();
        for (std::size_t i = 0; i < N; ++i) {
            if (!seen[i] && name == names[i]) {
                seen[i] = true;
                if (child.type() == pugi::node_element) {
                    read(i, child);
                }
                break;
            }
        }
    }
}

void ReadWorkingStatus(const pugi::xml_node& wc, TStatusWords& words) {
    ReadWorkingAttributes(wc, words);
    ReadFirstChildren(wc, std::array<std::string_view, 2>{"commit", "lock"},
                      [&words](std::size_t which, const pugi::xml_node& child) {
                          if (which == 0) {
                              words.CommitRevision = child.attribute("revision").value();
                              words.CommitAuthor = child.child_value("author");
                          } else {
                              words.HasHereLock = true;
                              ReadLock(child, words.HereLock);
                          }
                      });
}

void ReadRepositoryStatus(const pugi::xml_node& repos, TStatusWords& words) {
    words.ReposItem = repos.attribute("item").value();
    words.ReposProps = repos.attribute("props").value();
    if (pugi::xml_node lock = repos.child("lock"); lock.type() == pugi::node_element) {
        words.HasReposLock = true;
        ReadLock(lock, words.ReposLock);
    }
}

TStatusWords WordsOf(const pugi::xml_node& entry, const pugi::xml_node& list) {
    TStatusWords words;
    ReadFirstChildren(entry, std::array<std::string_view, 2>{"wc-status", "repos-status"},
                      [&words](std::size_t which, const pugi::xml_node& child) {
                          if (which == 0) {
                              ReadWorkingStatus(child, words);
                          } else {
                              ReadRepositoryStatus(child, words);
                          }
                      });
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
