// A guard that counts its holders: while one lives, `count` is one higher.
#pragma once

namespace brimlow {

class TCountGuard {
public:
    explicit TCountGuard(int& count) : Count(count) { ++Count; }
    ~TCountGuard() { --Count; }
    TCountGuard(const TCountGuard&) = delete;
    TCountGuard& operator=(const TCountGuard&) = delete;

private:
    int& Count;
};

}  // namespace brimlow
