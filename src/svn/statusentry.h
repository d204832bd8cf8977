// Reads one "entry" element of svn's status document into its status words.
// A scan reads hundreds of thousands of them, nearly all in the plain form svn
// prints, so that form is read directly; anything else goes through pugixml.
#pragma once

#include <string_view>

#include "svn/elementstream.h"
#include "svn/statusclassifier.h"

namespace pugi {
class xml_node;
}

namespace brimlow {

// The "path" attribute and the status words of a parsed "entry" element, as
// the whole-document reader reads them: the first attribute or child of each
// name counts. The changelist is not part of the entry and is left empty. The
// texts point into the node.
void ReadStatusEntry(const pugi::xml_node& entry, std::string_view& path, TStatusWords& words);

// The same for an "entry" element at the start of `text`, without parsing it as
// a document: returns the element's length, or 0 when it is not there whole
// in the plain form, with Incomplete set when `text` ends inside what may be
// one. The plain form: names of ASCII letters, digits and "_:.-", quoted
// attribute values without '<', '&', tabs or line breaks, text without '&' or
// carriage returns, no comments, CDATA sections or instructions, no "entry"
// element inside, elements nested at most 16 deep. When it returns 0, `path`
// and `words` hold nothing reliable: the caller parses the element instead.
// Whatever it reads, ReadStatusEntry reads the same from the parsed element.
// The character after `text` must be a NUL, as after the text of a
// std::string. The texts point into `text`.
TItemTextRead ReadPlainStatusEntry(std::string_view text, std::string_view& path,
                                   TStatusWords& words);

}  // namespace brimlow
