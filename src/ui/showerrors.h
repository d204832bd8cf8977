// Main-window operations whose errors go to the user, never into Qt's event loop.
#pragma once

#include <functional>

namespace brimlow {

// Runs `action`; an exception that leaves it (after it has released what it
// made) is shown with its text in a critical message box.
void RunShowingErrors(const std::function<void()>& action);

}  // namespace brimlow
