// Runs one back-end operation (a status scan, a batch of changes, or any other
// operation the back end offers) on a worker thread; the main thread polls it. An
// executor runs one operation in its life: the next one takes a new executor.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "core/filestatus.h"
#include "core/threadsafecallback.h"
#include "core/versioncontrol.h"

namespace brimlow {

class TVCExecuteThread {
public:
    TVCExecuteThread() = default;
    // Joins the worker; the owner destroys the executor only after IsFinished.
    ~TVCExecuteThread();
    TVCExecuteThread(const TVCExecuteThread&) = delete;
    TVCExecuteThread& operator=(const TVCExecuteThread&) = delete;

    // Starts a scan appending to `list`. False (nothing changed) when an operation
    // already ran on this executor, or when the back end is missing.
    bool StartStatus(TVersionControl* versionControl, TFileStatusList* list);
    // Starts a batch applying `list` (records owned elsewhere) with `comment`.
    bool StartApply(TVersionControl* versionControl, const TFileStatusRefs* list,
                    const std::string& comment);
    // Starts `operation` (an update, a checkout: anything the back end offers
    // beyond scan and batch), after the back end's callback became this
    // executor's. Same refusals as StartStatus, and when `operation` is empty.
    bool StartOperation(TVersionControl* versionControl, std::function<void()> operation);
    // True unless an operation was started and has not yet ended.
    bool IsFinished();
    // Once finished: the back end's outcome of the operation. A scan or batch
    // that answered false without saying why, and an exception, are failures;
    // before the end the outcome is a failure "not finished".
    TOperationOutcome Outcome();

    TThreadSafeCallback Callback;

private:
    bool Start(TVersionControl* versionControl, const std::string& comment, bool isApply,
               TFileStatusList* scanList, const TFileStatusRefs* applyList,
               std::function<void()>* operation = nullptr);
    void Execute();
    bool RunOperation();
    TOperationOutcome Finish(bool answered, const char* error);

    std::mutex Guard;
    bool Running = false;
    bool Started = false;
    TOperationOutcome Result;
    TVersionControl* VersionControl = nullptr;
    bool IsApply = false;
    TFileStatusList* ScanList = nullptr;
    const TFileStatusRefs* ApplyList = nullptr;
    std::string CommitComment;
    std::function<void()> Operation;
    std::thread Worker;
};

}  // namespace brimlow
