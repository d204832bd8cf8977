#include "desktop/widgettranslator.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>

#include "app/translation.h"

namespace brimlow {

namespace {

// The translation of `text`, or nothing when there is none.
std::optional<QString> Translated(const QString& text) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    std::optional<std::string> translated = TextTranslator().Translate(text.toStdString());
    if (!translated) {
        return std::nullopt;
    }
    return QString::fromStdString(*translated);
}

template <typename Get, typename Set>
void TranslateText(Get get, Set set) {
    if (std::optional<QString> text = Translated(get())) {
        set(*text);
    }
}

void TranslateActions(QWidget* widget) {
    for (QAction* action : widget->actions()) {
        TranslateText([action] { return action->text(); },
                      [action](const QString& text) { action->setText(text); });
        TranslateText([action] { return action->toolTip(); },
                      [action](const QString& text) { action->setToolTip(text); });
    }
}

void TranslateTabs(QTabWidget* tabs) {
    for (int i = 0; i < tabs->count(); ++i) {
        TranslateText([tabs, i] { return tabs->tabText(i); },
                      [tabs, i](const QString& text) { tabs->setTabText(i, text); });
    }
}

}  // namespace

void TWidgetTranslator::TranslateWidget(QWidget* widget) {
    if (widget->isWindow()) {
        TranslateText([widget] { return widget->windowTitle(); },
                      [widget](const QString& text) { widget->setWindowTitle(text); });
    }
    TranslateText([widget] { return widget->toolTip(); },
                  [widget](const QString& text) { widget->setToolTip(text); });
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        TranslateText([label] { return label->text(); },
                      [label](const QString& text) { label->setText(text); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        TranslateText([button] { return button->text(); },
                      [button](const QString& text) { button->setText(text); });
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        TranslateText([box] { return box->title(); },
                      [box](const QString& text) { box->setTitle(text); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        TranslateText([edit] { return edit->placeholderText(); },
                      [edit](const QString& text) { edit->setPlaceholderText(text); });
    } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        TranslateTabs(tabs);
    }
    TranslateActions(widget);
}

bool TWidgetTranslator::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        TranslateWidget(static_cast<QWidget*>(watched));
    }
    return false;
}

}  // namespace brimlow
