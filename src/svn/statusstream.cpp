/*
 * Turns svn's status document into visitor calls, one entry at a time. The first callback reads an
 * entry straight from the text, and a length of 0 leaves it to the second, which gets a parsed
 * node. Both end in Hand, so the visitor can't tell which one read it.
 */
#include "svn/statusstream.h"

#include <pugixml.hpp>

#include "svn/statusentry.h"

namespace brimlow {

TStatusStream::TStatusStream(TStatusEntryVisitor visitor)
    : Visitor(std::move(visitor)),
      Stream(
          {"status", {"target", "changelist"}, "entry"},
          [this](std::string_view text) {
              std::string_view path;
              TStatusWords words;
              TItemTextRead read = ReadPlainStatusEntry(text, path, words);
              if (read.Length > 0) {
                  Hand(path, words);
              }
              return read;
          },
          [this](const pugi::xml_node& entry) {
              std::string_view path;
              TStatusWords words;
              ReadStatusEntry(entry, path, words);
              Hand(path, words);
          }) {}

void TStatusStream::Hand(std::string_view path, TStatusWords& words) {
    // The name is looked up again only when the stream's list has changed, not for each entry.
    // ChangeList points into the list node, so it must not outlive that list.
    if (ListChangesSeen != Stream.ListChanges()) {
        ListChangesSeen = Stream.ListChanges();
        pugi::xml_node list = Stream.CurrentList();
        ChangeList = std::string_view(list.name()) == "changelist"
                         ? std::string_view(list.attribute("name").value())
                         : std::string_view();
    }
    if (!ChangeList.empty()) {
        words.ChangeList = ChangeList;
    }
    Visitor(path, words);
}

}  // namespace brimlow
