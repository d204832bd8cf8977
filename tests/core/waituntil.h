// Polling the way the main window does, with a generous bound so that a hang
// fails the test instead of blocking the run.
#pragma once

#include <chrono>
#include <thread>

namespace brimlow::test {

// Calls `done` until it returns true; false when that took more than ten seconds.
template <typename Predicate>
bool WaitUntil(Predicate done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace brimlow::test
