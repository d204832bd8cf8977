/*
 * Sets the application's identity and turns exceptions that leave an event handler into a message
 * box.
 */
#include "ui/application.h"

#include <QMessageBox>
#include <exception>

#include "desktop/desktopsupport.h"

namespace brimlow {

TBrimlowApplication::TBrimlowApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("Brimlow");
    setApplicationVersion(BRIMLOW_VERSION);
    setOrganizationName("Brimlow");
    SetUpDesktopSupport(*this);
}

bool TBrimlowApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        // The message box runs an event loop of its own, so notify is entered again while the box
        // is open.
        ShowErrorMessage(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowErrorMessage(Tr("An unexpected error occurred."));
    }
    return false;
}

void ShowErrorMessage(const QString& message) {
    QMessageBox::critical(QApplication::activeWindow(), "Brimlow", message);
}

}  // namespace brimlow
