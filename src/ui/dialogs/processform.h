// The progress form, which no operation uses yet.
#pragma once

#include <QDialog>

class QLabel;

namespace brimlow {

class TProcessForm : public QDialog {
    Q_OBJECT
public:
    explicit TProcessForm(QWidget* parent = nullptr);
    QLabel* Label1;
};

}  // namespace brimlow
