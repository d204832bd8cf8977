// The "Switch" dialog: where the working copy is and the line to switch it to.
#pragma once

#include <QDialog>

#include "ui/dialogs/linedialogparts.h"

class QLabel;
class QPushButton;

namespace brimlow {

class TLinePicker;

class TSwitchDialog : public QDialog {
    Q_OBJECT
public:
    TSwitchDialog(const TLineChoices& choices, QWidget* parent = nullptr);
    QLabel* lblSwitchHere;
    TLinePicker* Picker;
    QPushButton* btnSwitch;
};

}  // namespace brimlow
