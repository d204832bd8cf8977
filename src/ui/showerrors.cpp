/*
 * Turns whatever an action throws into a message box: a std::exception's text read as UTF-8, a
 * fixed sentence for anything else.
 */
#include "ui/showerrors.h"

#include <QString>
#include <exception>

#include "ui/application.h"

namespace brimlow {

void RunShowingErrors(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        ShowErrorMessage(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowErrorMessage("An unexpected error occurred.");
    }
}

}  // namespace brimlow
