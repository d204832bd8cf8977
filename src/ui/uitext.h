// The window's reading of the program's text table (UITexts()).
#pragma once

#include <QString>

#include "app/uitexttable.h"

namespace brimlow {

// The current text of `id` in UITexts(): its translation when one was read at
// start-up, else its default; decoded from UTF-8.
QString UIText(TUIText id);

}  // namespace brimlow
