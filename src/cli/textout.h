// Text that brimlow-cli writes: base64 for bytes that are not text (names are
// shown by the rule of core/showntext.h, included here for every command).
#pragma once

#include <string>
#include <string_view>

#include "core/showntext.h"

namespace brimlow {

// `bytes` in base64 (RFC 4648, with "=" padding).
std::string EncodeBase64(std::string_view bytes);

}  // namespace brimlow
