// Names from svn or the disk (paths, URLs, authors, line names) as the windows
// show them.
#pragma once

#include <QString>
#include <string_view>

namespace brimlow {

// ShownName(name) as a QString: control characters and invalid UTF-8 escaped,
// so a name never breaks or reorders the text around it.
QString ShownQName(std::string_view name);

}  // namespace brimlow
