/*
 * Looks a text up and converts it from UTF-8.
 */
#include "ui/uitext.h"

namespace brimlow {

QString UIText(TUIText id) {
    return QString::fromStdString(UITexts().Text(id));
}

}  // namespace brimlow
