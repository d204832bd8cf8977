// The choice of a line whose history the history page shows.
#pragma once

#include <QDialog>

#include "ui/dialogs/linedialogparts.h"

class QLabel;
class QPushButton;

namespace brimlow {

class TLinePicker;

// Chooses the line whose history the history page shows.
class THistoryLineDialog : public QDialog {
    Q_OBJECT
public:
    THistoryLineDialog(const TLineChoices& choices, QWidget* parent = nullptr);
    QLabel* lblHistoryLine;
    TLinePicker* Picker;
    QPushButton* btnShowHistory;
};

}  // namespace brimlow
