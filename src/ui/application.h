// The application object: no exception may escape into Qt's event loop.
#pragma once

#include <QApplication>

namespace brimlow {

class TBrimlowApplication : public QApplication {
    Q_OBJECT
public:
    TBrimlowApplication(int& argc, char** argv);
    // Delivers the event; an exception from a handler is shown in a critical
    // message box instead of ending the program.
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows `message` in a critical message box (or on standard error without a GUI).
void ShowErrorMessage(const QString& message);

}  // namespace brimlow
