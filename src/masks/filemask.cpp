/*
 * Matches paths against wildcard masks that are case-folded once, at construction; each path is
 * folded the same way in Matches.
 */
#include "masks/filemask.h"

#include <QStringList>

namespace brimlow {

bool MatchesWildcard(std::u32string_view text, std::u32string_view mask) {
    constexpr std::size_t None = std::u32string_view::npos;
    std::size_t t = 0;
    std::size_t m = 0;
    std::size_t star = None;  // the last "*" seen, retried with one more character
    std::size_t starText = 0;
    while (t < text.size()) {
        // Tested before the literal comparison, so a "*" in the text cannot use up the mask's star
        // as an ordinary character.
        if (m < mask.size() && mask[m] == U'*') {
            star = m++;
            starText = t;
        } else if (m < mask.size() && (mask[m] == U'?' || mask[m] == text[t])) {
            ++m;
            ++t;
        } else if (star != None) {
            // The last star takes one more character and the rest of the mask is tried again:
            // "aab" against "*ab" fails at the second "a", then matches from there.
            m = star + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // Stars left over may match nothing, so "a" matches "a**".
    while (m < mask.size() && mask[m] == U'*') {
        ++m;
    }
    return m == mask.size();
}

TFileMaskList::TFileMaskList(const QString& masks) {
    for (const QString& mask : masks.split(';', Qt::SkipEmptyParts)) {
        Masks.push_back(mask.toCaseFolded().toStdU32String());
    }
}

bool TFileMaskList::Matches(const QString& path) const {
    if (Masks.empty()) {
        return false;
    }
    std::u32string folded = path.toCaseFolded().toStdU32String();
    for (const std::u32string& mask : Masks) {
        if (MatchesWildcard(folded, mask)) {
            return true;
        }
    }
    return false;
}

}  // namespace brimlow
