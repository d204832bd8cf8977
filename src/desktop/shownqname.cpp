/*
 * Converts a name to a QString, escaping it through ShownName only when ShowsAsIs says no.
 */
#include "desktop/shownqname.h"

#include <string>

#include "core/showntext.h"

namespace brimlow {

QString ShownQName(std::string_view name) {
    const std::string shown = ShowsAsIs(name) ? std::string(name) : ShownName(name);
    return QString::fromUtf8(shown.data(), qsizetype(shown.size()));
}

}  // namespace brimlow
