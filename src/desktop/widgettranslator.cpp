#include "desktop/widgettranslator.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>

#include "app/translation.h"

namespace brimlow {

namespace {

// `text` without its access-key marks ("&File" is "File"; "&&" stays "&").
QString WithoutAccessKey(const QString& text) {
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
        }
        plain += text[i];
    }
    return plain;
}

// The translation of `text`, or nothing when there is none. A caption with an
// access key is looked up without it; its translation gets the key on its
// first letter unless it names one itself.
std::optional<QString> Translated(const QString& text) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    std::optional<std::string> translated = TextTranslator().Translate(text.toStdString());
    if (translated) {
        return QString::fromStdString(*translated);
    }
    QString plain = WithoutAccessKey(text);
    if (plain == text) {
        return std::nullopt;
    }
    translated = TextTranslator().Translate(plain.toStdString());
    if (!translated) {
        return std::nullopt;
    }
    QString result = QString::fromStdString(*translated);
    return result.contains('&') ? result : "&" + result;
}

// Sets the translation of get() through set(); true when there was one.
template <typename Get, typename Set>
bool ReplaceByTranslation(Get get, Set set) {
    std::optional<QString> text = Translated(get());
    if (text) {
        set(*text);
    }
    return text.has_value();
}

void TranslateActions(QWidget* widget) {
    for (QAction* action : widget->actions()) {
        ReplaceByTranslation([action] { return action->text(); },
                             [action](const QString& text) { action->setText(text); });
        ReplaceByTranslation([action] { return action->toolTip(); },
                             [action](const QString& text) { action->setToolTip(text); });
    }
}

void TranslateTabs(QTabWidget* tabs) {
    for (int i = 0; i < tabs->count(); ++i) {
        ReplaceByTranslation([tabs, i] { return tabs->tabText(i); },
                             [tabs, i](const QString& text) { tabs->setTabText(i, text); });
    }
}

// A label or button placed by hand keeps the size of its English caption: it
// gets the size of its new caption, as Qt gives it when it first appears.
// Widgets whose parent has a layout, and widgets the program sized itself, are
// left alone.
void FitCaption(QWidget* widget, bool captionChanged) {
    QWidget* parent = widget->parentWidget();
    bool inLayout = parent != nullptr && parent->layout() != nullptr;
    if (captionChanged && !widget->isWindow() && !inLayout &&
        !widget->testAttribute(Qt::WA_Resized)) {
        widget->adjustSize();
    }
}

}  // namespace

void TWidgetTranslator::TranslateWidget(QWidget* widget) {
    if (widget->isWindow()) {
        ReplaceByTranslation([widget] { return widget->windowTitle(); },
                             [widget](const QString& text) { widget->setWindowTitle(text); });
    }
    ReplaceByTranslation([widget] { return widget->toolTip(); },
                         [widget](const QString& text) { widget->setToolTip(text); });
    bool captionChanged = false;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        captionChanged =
            ReplaceByTranslation([label] { return label->text(); },
                                 [label](const QString& text) { label->setText(text); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        captionChanged =
            ReplaceByTranslation([button] { return button->text(); },
                                 [button](const QString& text) { button->setText(text); });
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        ReplaceByTranslation([box] { return box->title(); },
                             [box](const QString& text) { box->setTitle(text); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        ReplaceByTranslation([edit] { return edit->placeholderText(); },
                             [edit](const QString& text) { edit->setPlaceholderText(text); });
    } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        TranslateTabs(tabs);
    }
    TranslateActions(widget);
    FitCaption(widget, captionChanged);
}

bool TWidgetTranslator::eventFilter(QObject* watched, QEvent* event) {
    // Polish comes before a widget is first measured, so a hand-placed one is sized
    // for its translated caption; Show catches captions set since.
    bool appears = event->type() == QEvent::Polish || event->type() == QEvent::Show;
    if (appears && watched->isWidgetType()) {
        TranslateWidget(static_cast<QWidget*>(watched));
    }
    return false;
}

}  // namespace brimlow
