#include "svn/statusentry.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace brimlow {

namespace {

// ---- The parsed element ----

// Reads a "lock" element.
void ReadLock(const pugi::xml_node& node, TLockWords& lock) {
    lock.Token = node.child_value("token");
    lock.Owner = node.child_value("owner");
    lock.Comment = node.child_value("comment");
    lock.Created = node.child_value("created");
}

// One attribute of "wc-status". The attributes are walked from the last one
// back, so a repeated attribute counts as its first occurrence, as in a lookup
// by name; svn writes them in no fixed order.
void ReadWorkingAttribute(std::string_view name, std::string_view value, TStatusWords& words) {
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

void ReadWorkingAttributes(const pugi::xml_node& wc, TStatusWords& words) {
    for (pugi::xml_attribute attribute = wc.last_attribute(); attribute;
         attribute = attribute.previous_attribute()) {
        ReadWorkingAttribute(attribute.name(), attribute.value(), words);
    }
}

// For each name in `names`, the first child of `node` of that name, as
// node.child(name) finds it: `read` is called with it when it is an element.
// One walk over the children instead of one per name. The names are literals.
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

// ---- The plain text ----

constexpr int MaxDepth = 16;
constexpr std::size_t MaxAttributes = 12;

// What a character can be in the plain form, one bit each.
enum : std::uint8_t {
    NameStart = 1,
    NameChar = 2,
    Blank = 4,
    // Ends the plain text between tags: markup, a reference to replace, a line
    // end to normalise or a NUL.
    TextStop = 8,
    // Ends a plain attribute value: its quote, or what the parser would change
    // (blanks other than spaces become spaces) or refuse.
    ValueStop = 16,
};

constexpr std::array<std::uint8_t, 256> CharClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    auto mark = [&classes](std::string_view chars, std::uint8_t bits) {
        for (char c : chars) {
            classes[static_cast<unsigned char>(c)] |= bits;
        }
    };
    for (char c = 'a'; c <= 'z'; ++c) {
        mark(std::string_view(&c, 1), NameStart | NameChar);
        char upper = static_cast<char>(c - 'a' + 'A');
        mark(std::string_view(&upper, 1), NameStart | NameChar);
    }
    mark("_:", NameStart | NameChar);
    mark("0123456789-.", NameChar);
    mark(" \t\n\r", Blank);
    mark(std::string_view("<&\r\0", 4), TextStop);
    mark(std::string_view("<&\t\n\r\0\"'", 8), ValueStop);
    return classes;
}();

bool Is(char c, std::uint8_t bits) {
    return (CharClasses[static_cast<unsigned char>(c)] & bits) != 0;
}

struct TTag {
    // Not initialised: only the first Count are set.
    struct TAttribute {
        const char* Name;
        std::size_t NameSize;
        const char* Value;
        std::size_t ValueSize;
    };
    std::string_view Name;
    std::array<TAttribute, MaxAttributes> Attributes;
    std::size_t Count = 0;
    bool Empty = false;

    std::string_view NameAt(std::size_t i) const {
        return {Attributes[i].Name, Attributes[i].NameSize};
    }
    std::string_view ValueAt(std::size_t i) const {
        return {Attributes[i].Value, Attributes[i].ValueSize};
    }
    // The first attribute of that name; "" when there is none.
    std::string_view Value(std::string_view name) const {
        for (std::size_t i = 0; i < Count; ++i) {
            if (NameAt(i) == name) {
                return ValueAt(i);
            }
        }
        return "";
    }
};

// Walks one "entry" element of the plain form at the start of a text that may
// go on after it. Every reading function starts at a '<' and returns false for
// anything outside the plain form, and also when the text ends first (Short).
class TPlainReader {
public:
    // The character after `text` must be a NUL: it ends every run of
    // characters, so no run checks where the text ends.
    explicit TPlainReader(std::string_view text) : Text(text), Data(text.data()) {}

    TItemTextRead Entry(std::string_view& path, TStatusWords& words) {
        TTag tag;
        if (!StartTag(tag) || tag.Name != "entry") {
            return {0, Short};
        }
        path = tag.Value("path");
        bool sawWorking = false;
        bool sawRepository = false;
        bool read = tag.Empty || Content(tag.Name, 1, [&](const TTag& child) {
                        if (child.Name == "wc-status" && !sawWorking) {
                            sawWorking = true;
                            return WorkingStatus(child, words);
                        }
                        if (child.Name == "repos-status" && !sawRepository) {
                            sawRepository = true;
                            return RepositoryStatus(child, words);
                        }
                        return Skip(child, 2);
                    });
        return read ? TItemTextRead{At, false} : TItemTextRead{0, Short};
    }

private:
    bool WorkingStatus(const TTag& wc, TStatusWords& words) {
        for (std::size_t i = wc.Count; i-- > 0;) {
            ReadWorkingAttribute(wc.NameAt(i), wc.ValueAt(i), words);
        }
        bool sawCommit = false;
        bool sawLock = false;
        return wc.Empty || Content(wc.Name, 2, [&](const TTag& child) {
                   if (child.Name == "commit" && !sawCommit) {
                       sawCommit = true;
                       words.CommitRevision = child.Value("revision");
                       return TextChildren<1>(child, 3, {"author"}, {&words.CommitAuthor});
                   }
                   if (child.Name == "lock" && !sawLock) {
                       sawLock = true;
                       words.HasHereLock = true;
                       return Lock(child, 3, words.HereLock);
                   }
                   return Skip(child, 3);
               });
    }

    bool RepositoryStatus(const TTag& repos, TStatusWords& words) {
        words.ReposItem = repos.Value("item");
        words.ReposProps = repos.Value("props");
        bool sawLock = false;
        return repos.Empty || Content(repos.Name, 2, [&](const TTag& child) {
                   if (child.Name == "lock" && !sawLock) {
                       sawLock = true;
                       words.HasReposLock = true;
                       return Lock(child, 3, words.ReposLock);
                   }
                   return Skip(child, 3);
               });
    }

    bool Lock(const TTag& lock, int depth, TLockWords& words) {
        return TextChildren<4>(lock, depth, {"token", "owner", "comment", "created"},
                               {&words.Token, &words.Owner, &words.Comment, &words.Created});
    }

    // Reads the text of the first child of each name into its value ("" for
    // none); other children are skipped.
    template <std::size_t N>
    bool TextChildren(const TTag& tag, int depth, const std::array<std::string_view, N>& names,
                      const std::array<std::string_view*, N>& values) {
        for (std::string_view* value : values) {
            *value = "";
        }
        std::array<bool, N> seen{};
        return tag.Empty || Content(tag.Name, depth, [&](const TTag& child) {
                   for (std::size_t i = 0; i < N; ++i) {
                       if (!seen[i] && child.Name == names[i]) {
                           seen[i] = true;
                           return TextContent(child, *values[i]);
                       }
                   }
                   return Skip(child, depth + 1);
               });
    }

    // The content of an element that holds text alone, through its end tag.
    bool TextContent(const TTag& tag, std::string_view& value) {
        if (tag.Empty) {
            value = "";
            return true;
        }
        std::size_t begin = At;
        if (!SkipText()) {
            return false;
        }
        value = Text.substr(begin, At - begin);
        return Text[At + 1] == '/' && EndTag(tag.Name);
    }

    // The content of an element that is not read, through its end tag.
    bool Skip(const TTag& tag, int depth) {
        return tag.Empty ||
               Content(tag.Name, depth, [&](const TTag& child) { return Skip(child, depth + 1); });
    }

    // The content of the element `name` after its start tag, through its end
    // tag: `child` is called after the start tag of each child element and reads
    // the rest of that element. Text between the children is not read. An entry
    // inside the entry is not plain: the stream ends an item at the first end
    // tag of its name.
    template <class TChild>
    bool Content(std::string_view name, int depth, TChild&& child) {
        if (depth > MaxDepth) {
            return false;
        }
        for (;;) {
            if (!SkipText()) {
                return false;
            }
            if (Text[At + 1] == '/') {
                return EndTag(name);
            }
            TTag tag;
            if (!StartTag(tag) || tag.Name == "entry" || !child(tag)) {
                return false;
            }
        }
    }

    // Plain text up to the next '<', which must be followed by something.
    bool SkipText() {
        while (!Is(Data[At], TextStop)) {
            ++At;
        }
        if (At + 1 >= Text.size()) {
            Short = true;
            return false;
        }
        return Text[At] == '<';
    }

    // '<', a name, attributes, then '>' or "/>".
    bool StartTag(TTag& tag) {
        if (AtEnd(1)) {
            return false;
        }
        if (Data[At] != '<' || !Is(Data[At + 1], NameStart)) {
            return false;  // also a comment, CDATA section, instruction or end tag
        }
        ++At;
        tag.Name = Name();
        for (;;) {
            bool blank = SkipBlanks();
            if (AtEnd(0)) {
                return false;
            }
            char c = Text[At];
            if (c == '>') {
                ++At;
                return true;
            }
            if (c == '/') {
                if (AtEnd(1) || Text[At + 1] != '>') {
                    return false;
                }
                tag.Empty = true;
                At += 2;
                return true;
            }
            if (!blank || !Is(c, NameStart) || tag.Count == MaxAttributes) {
                return false;
            }
            std::string_view name = Name();
            SkipBlanks();
            if (AtEnd(0) || Text[At] != '=') {
                return false;
            }
            ++At;
            SkipBlanks();
            if (AtEnd(0) || (Text[At] != '"' && Text[At] != '\'')) {
                return false;
            }
            char quote = Text[At++];
            std::size_t begin = At;
            for (;;) {
                while (!Is(Data[At], ValueStop)) {
                    ++At;
                }
                if (AtEnd(0) || (Text[At] != '"' && Text[At] != '\'')) {
                    return false;
                }
                if (Text[At] == quote) {
                    break;
                }
                ++At;  // the other quote
            }
            tag.Attributes[tag.Count++] = {name.data(), name.size(), Text.data() + begin,
                                           At - begin};
            ++At;
        }
    }

    // "</", the name, blanks, '>'. The name is compared a character at a time:
    // names are a few characters, and this runs five times for every entry.
    bool EndTag(std::string_view name) {
        At += 2;
        const std::size_t available = Text.size() - At;
        const std::size_t compared = std::min(available, name.size());
        for (std::size_t i = 0; i < compared; ++i) {
            if (Data[At + i] != name[i]) {
                return false;
            }
        }
        if (compared < name.size()) {
            Short = true;  // the text ends inside the name
            return false;
        }
        At += name.size();
        if (At < Text.size() && Is(Text[At], NameChar)) {
            return false;
        }
        SkipBlanks();
        if (AtEnd(0) || Text[At] != '>') {
            return false;
        }
        ++At;
        return true;
    }

    std::string_view Name() {
        std::size_t begin = At;
        while (Is(Data[At], NameChar)) {
            ++At;
        }
        return Text.substr(begin, At - begin);
    }

    // Whether there were any.
    bool SkipBlanks() {
        std::size_t begin = At;
        while (Is(Data[At], Blank)) {
            ++At;
        }
        return At > begin;
    }

    // Whether the text ends before the character `ahead` places on.
    bool AtEnd(std::size_t ahead) {
        if (At + ahead < Text.size()) {
            return false;
        }
        Short = true;
        return true;
    }

    std::string_view Text;
    const char* Data;
    std::size_t At = 0;
    bool Short = false;  // the text ended inside the element
};

}  // namespace

void ReadStatusEntry(const pugi::xml_node& entry, std::string_view& path, TStatusWords& words) {
    path = entry.attribute("path").value();
    ReadFirstChildren(entry, std::array<std::string_view, 2>{"wc-status", "repos-status"},
                      [&words](std::size_t which, const pugi::xml_node& child) {
                          if (which == 0) {
                              ReadWorkingStatus(child, words);
                          } else {
                              ReadRepositoryStatus(child, words);
                          }
                      });
}

TItemTextRead ReadPlainStatusEntry(std::string_view text, std::string_view& path,
                                   TStatusWords& words) {
    return TPlainReader(text).Entry(path, words);
}

}  // namespace brimlow
