/*
 * Gathers the problems of an operation into one outcome. FailItem and LeaveOut file the item in
 * their own list and then go through Fail, which sets the kind and the reason.
 */
#include "core/operationoutcome.h"

namespace brimlow {

void TOperationOutcome::Fail(const std::string& reason, const std::vector<std::string>& lines) {
    // Only the kind is protected after a cancel; the reason and lines below are still recorded.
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
    // No lines are passed, so ErrorLines stays as it was and the latest non-empty reason wins.
    Fail(reason);
}

void TOperationOutcome::LeaveOut(const std::string& path, const std::string& reason) {
    LeftOut.push_back({path, reason});
    Fail(reason);
}

std::string TOperationOutcome::ErrorText() const {
    if (ErrorLines.empty()) {
        return Reason;
    }
    std::string text;
    for (const std::string& line : ErrorLines) {
        text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

void TOperationOutcome::Cancel() {
    Kind = TOutcomeKind::okCancelled;
}

}  // namespace brimlow
