// Waiting for a condition outside the window tests (those wait with WaitFor in
// guitest.h, which keeps Qt's events flowing): polls with a bound, so that a
// hang fails the test instead of blocking the run.
#pragma once

#include <chrono>
#include <thread>

namespace brimlow::test {

// Calls `done` every millisecond until it returns true; false when `timeout`
// passed first.
template <typename Predicate>
bool WaitUntil(Predicate done, std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace brimlow::test
