/*
 * Runs one version-control job on a worker thread while the owner polls for its end. The three
 * public starters funnel into Start, which records the job under Guard and launches Execute.
 * Execute works without the lock and takes it only to publish Result together with Running, so a
 * caller that has seen IsFinished return true gets the final outcome from Outcome.
 */
#include "core/vcexecutethread.h"

#include "base/markedtext.h"

namespace brimlow {

TVCExecuteThread::~TVCExecuteThread() {
    // An executor that never started has no thread to join, and join would throw on it.
    if (Worker.joinable()) {
        Worker.join();
    }
}

bool TVCExecuteThread::StartStatus(TVersionControl* versionControl, TFileStatusList* list) {
    return Start(versionControl, std::string(), false, list, nullptr);
}

bool TVCExecuteThread::StartApply(TVersionControl* versionControl, const TFileStatusRefs* list,
                                  const std::string& comment) {
    return Start(versionControl, comment, true, nullptr, list);
}

bool TVCExecuteThread::StartOperation(TVersionControl* versionControl,
                                      std::function<void()> operation) {
    // The empty list only satisfies Start's demand for one of the two lists; RunOperation looks at
    // Operation first and does not read it. It is static because ApplyList keeps its address after
    // this call returns.
    static const TFileStatusRefs none;
    return operation && Start(versionControl, std::string(), false, nullptr, &none, &operation);
}

bool TVCExecuteThread::Start(TVersionControl* versionControl, const std::string& comment,
                             bool isApply, TFileStatusList* scanList,
                             const TFileStatusRefs* applyList, std::function<void()>* operation) {
    std::lock_guard lock(Guard);
    // Started is never reset, so a second start is refused even after the first job has ended. The
    // test precedes every assignment, which leaves a refused executor unchanged.
    if (Running || Started || versionControl == nullptr ||
        (scanList == nullptr && applyList == nullptr)) {
        return false;
    }
    VersionControl = versionControl;
    Running = true;
    Started = true;
    ScanList = scanList;
    ApplyList = applyList;
    CommitComment = comment;
    IsApply = isApply;
    if (operation) {
        Operation = std::move(*operation);
    }
    // Comes after the assignments because the worker reads the job fields without taking Guard.
    Worker = std::thread(&TVCExecuteThread::Execute, this);
    return true;
}

bool TVCExecuteThread::IsFinished() {
    std::lock_guard lock(Guard);
    return !Running;
}

TOperationOutcome TVCExecuteThread::Outcome() {
    std::lock_guard lock(Guard);
    if (Running || !Started) {
        TOperationOutcome unfinished;
        unfinished.Fail(TrNoop("not finished"));
        return unfinished;
    }
    return Result;
}

void TVCExecuteThread::Execute() {
    TOperationOutcome outcome;
    // An exception that left the thread function would end the whole program through
    // std::terminate.
    try {
        outcome = Finish(RunOperation(), nullptr);
    } catch (const std::exception& error) {
        // The operation ends early and the owner carries on as after a normal end.
        // Nothing is added to the logs: they hold only what the back end reported.
        outcome = Finish(false, error.what());
    } catch (...) {
        outcome = Finish(false, TrNoop("the operation stopped"));
    }
    // Locked only for the hand-over, so polling does not wait for the operation itself.
    std::lock_guard lock(Guard);
    Result = std::move(outcome);
    Running = false;
}

TOperationOutcome TVCExecuteThread::Finish(bool answered, const char* error) {
    TOperationOutcome outcome = VersionControl->Outcome;
    // A failure the back end has already recorded is kept, even when an exception followed it; the
    // general text fills in only where the outcome still reads as done.
    if (!answered && outcome.Done()) {
        outcome.Fail(error != nullptr ? error : TrNoop("the operation failed"));
    }
    return outcome;
}

bool TVCExecuteThread::RunOperation() {
    VersionControl->Callback = &Callback;
    if (Operation) {
        Operation();  // reports its own outcome through the callback
        return true;
    }
    if (!IsApply) {
        return VersionControl->GetStatus(*ScanList);
    }
    VersionControl->BeginChanges();
    for (TFileStatus* item : *ApplyList) {
        VersionControl->AddChange(*item);
    }
    return VersionControl->ApplyChanges(CommitComment);
}

}  // namespace brimlow
