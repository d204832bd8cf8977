// The lines of the repository to pick one from, as the switch, merge and
// history dialogs show them.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "ui/dialogs/linedialogparts.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace brimlow {

// The lines of the repository to pick one from, or any line named by its word
// or URL, typed or chosen in the repository browser.
class TLinePicker : public QWidget {
    Q_OBJECT
public:
    // `skipCurrent` leaves the copy's own line out of the list.
    TLinePicker(const TLineChoices& choices, bool skipCurrent, QWidget* parent = nullptr);
    // Opens the repository browser at `url`; the URL chosen there, if any.
    std::function<std::optional<QString>(const QString& url)> OnBrowse;
    // What the user chose: "trunk", "branches/NAME", "tags/NAME", "^/path" or a URL.
    QString Word() const;
    // Keeps `button` enabled only while a line is chosen.
    void EnableWhileChosen(QPushButton* button);

    QTreeWidget* listLines;
    QLineEdit* editLine;
    QPushButton* btnBrowse;

signals:
    void WordChanged();

private:
    void Browse();
    std::string Root;
};

}  // namespace brimlow
