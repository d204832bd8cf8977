#include "svn/statusstream.h"

#include <pugixml.hpp>

namespace brimlow {

namespace {

TStatusWords WordsOf(const pugi::xml_node& entry) {
    TStatusWords words;
    if (pugi::xml_node wc = entry.child("wc-status"); wc.type() == pugi::node_element) {
        words.WcItem = wc.attribute("item").value();
        words.WcProps = wc.attribute("props").value();
        words.TreeConflicted = wc.attribute("tree-conflicted").value();
        words.WcLocked = wc.attribute("wc-locked").value();
    }
    if (pugi::xml_node repos = entry.child("repos-status"); repos.type() == pugi::node_element) {
        words.ReposItem = repos.attribute("item").value();
        words.ReposProps = repos.attribute("props").value();
    }
    return words;
}

}  // namespace

TStatusStream::TStatusStream(TStatusEntryVisitor visitor)
    : Stream({"status", {"target", "changelist"}, "entry"},
             [visitor = std::move(visitor)](const pugi::xml_node& entry) {
                 visitor(entry.attribute("path").value(), WordsOf(entry));
             }) {}

}  // namespace brimlow
