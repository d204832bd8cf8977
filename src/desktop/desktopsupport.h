// What both windowed programs (brimlow and filecomparer) set up once their
// application object exists: the application icon, Qt's own translation of its
// dialogs and buttons, and the translation of the program's own window texts.
#pragma once

#include <QIcon>
#include <QString>
#include <string_view>

#include "base/markedtext.h"

class QApplication;

namespace brimlow {

// Makes ApplicationIcon() the icon of every window and, when a translation was
// read at start-up (TranslateUIText), installs Qt's translation for the same
// language and a TWidgetTranslator on `app`.
void SetUpDesktopSupport(QApplication& app);

// Brimlow's icon: the PNG sizes of "share/icons/hicolor" beside the executable's
// folder (installed and build tree alike), else the icon theme's "brimlow".
QIcon ApplicationIcon();

// `english` (UTF-8) in the user's language, or as it is when untranslated.
QString Tr(std::string_view english);

}  // namespace brimlow
