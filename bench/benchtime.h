// Timing helpers the window benchmarks share.
#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

namespace brimlow::bench {

// How long `step` takes, in milliseconds.
inline double Milliseconds(const std::function<void()>& step) {
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The processor time the calling thread spends in `step` (the kernel's work for
// it included, such as zeroing fresh pages), in milliseconds: on a machine
// shared with other jobs it shows the work without the waiting for a core.
inline double ThreadMilliseconds(const std::function<void()>& step) {
    timespec start{}, end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    step();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    return double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6;
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace brimlow::bench
