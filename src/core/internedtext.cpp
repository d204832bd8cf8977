#include "core/internedtext.h"

#include <mutex>

#include "base/textset.h"

namespace brimlow {

const std::string TInternedText::NoText;

// A scan hands the same name over and over: each thread keeps the last one it
// asked for, and only a different name takes the lock.
TInternedText::TInternedText(std::string_view text) {
    if (text.empty()) {
        return;
    }
    thread_local const std::string* last = &NoText;
    if (*last != text) {
        static std::mutex guard;
        // Never freed: every TInternedText of the process points into it.
        // Nodes of an unordered set stay where they are as it grows.
        static auto* const texts = new TTextSet;
        std::lock_guard lock(guard);
        auto found = texts->find(text);
        if (found == texts->end()) {
            found = texts->emplace(text).first;
        }
        last = &*found;
    }
    Shared = last;
}

}  // namespace brimlow
