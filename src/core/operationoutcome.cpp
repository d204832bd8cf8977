#include "core/operationoutcome.h"

namespace brimlow {

void TOperationOutcome::Fail(const std::string& reason, const std::vector<std::string>& lines) {
    if (Kind != TOutcomeKind::okCancelled) {
        Kind = TOutcomeKind::okFailed;
    }
    if (!reason.empty()) {
        Reason = reason;
    }
    ErrorLines.insert(ErrorLines.end(), lines.begin(), lines.end());
}

void TOperationOutcome::FailItem(const std::string& path, const std::string& reason) {
    FailedItems.push_back({path, reason});
    Fail(reason);
}

void TOperationOutcome::LeaveOut(const std::string& path, const std::string& reason) {
    LeftOut.push_back({path, reason});
    Fail(reason);
}

void TOperationOutcome::Cancel() {
    Kind = TOutcomeKind::okCancelled;
}

}  // namespace brimlow
