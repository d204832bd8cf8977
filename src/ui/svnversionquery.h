// The svn client's version asked on a thread of its own, so that a client that
// is slow to answer never holds up the window.
#pragma once

#include <QObject>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "svn/svnclientversion.h"

namespace brimlow {

class TSvnVersionQuery {
public:
    // Starts asking `svnProgram` (SvnProgramToRun) for its version; once it has
    // answered, `answered` runs on the thread of `context`, which outlives the
    // query (an answer still queued when `context` goes is dropped with it).
    TSvnVersionQuery(std::string svnProgram, QObject* context, std::function<void()> answered);
    // Stops a query still running and waits for its thread.
    ~TSvnVersionQuery();
    TSvnVersionQuery(const TSvnVersionQuery&) = delete;
    TSvnVersionQuery& operator=(const TSvnVersionQuery&) = delete;

    const std::string& Program() const { return SvnProgram; }
    // The answer; none while the client has not yet answered.
    std::optional<TSvnClientVersion> Answer() const;

private:
    const std::string SvnProgram;
    TCancelToken Cancel;
    mutable std::mutex Guard;
    std::optional<TSvnClientVersion> Result;
    std::thread Worker;
};

}  // namespace brimlow
