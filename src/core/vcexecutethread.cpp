#include "core/vcexecutethread.h"

namespace brimlow {

TVCExecuteThread::~TVCExecuteThread() {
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
    static const TFileStatusRefs none;
    return operation && Start(versionControl, std::string(), false, nullptr, &none, &operation);
}

bool TVCExecuteThread::Start(TVersionControl* versionControl, const std::string& comment,
                             bool isApply, TFileStatusList* scanList,
                             const TFileStatusRefs* applyList, std::function<void()>* operation) {
    std::lock_guard lock(Guard);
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
    Worker = std::thread(&TVCExecuteThread::Execute, this);
    return true;
}

bool TVCExecuteThread::IsFinished() {
    std::lock_guard lock(Guard);
    return !Running;
}

bool TVCExecuteThread::Succeeded() {
    std::lock_guard lock(Guard);
    return !Running && Success;
}

void TVCExecuteThread::Execute() {
    bool success = false;
    try {
        success = RunOperation();
    } catch (...) {
        // The operation ends early and the owner carries on as after a normal end.
        // Nothing is added to the logs: they hold only what the back end reported,
        // and back ends log their own failures before they give up.
    }
    std::lock_guard lock(Guard);
    Success = success;
    Running = false;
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
