// Puts the program's window texts into the user's language as the widgets appear.
#pragma once

#include <QObject>

class QWidget;

namespace brimlow {

// An application-wide event filter: whenever a widget is polished (before it is
// first measured) and whenever it is shown, its own texts
// (window title, label, button, check box, group box and tab captions, tool
// tips, place-holder texts, the entries of menus, menu bars and tool bars) are
// replaced by their translation in TextTranslator(). Texts without one, and
// texts the user typed (the content of edit fields), stay as they are. A text
// already translated has no entry of its own, so showing a widget again changes
// nothing. Texts a program sets on a widget that is already visible go through
// Tr() where they are set. A hand-placed label or button whose caption changed
// is given the size of the new caption.
class TWidgetTranslator : public QObject {
public:
    using QObject::QObject;

    // Translates the texts of `widget` itself (not of its children).
    static void TranslateWidget(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace brimlow
