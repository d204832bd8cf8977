// How a back-end operation ended: done, failed (with the back end's own error
// lines and, for a batch, the items that failed or were left out), or cancelled.
// One value for every operation; the window's status bar, its operation log and
// the command-line tool's exit status all read it.
#pragma once

#include <string>
#include <vector>

namespace brimlow {

enum class TOutcomeKind { okDone, okFailed, okCancelled };

// One item of a batch that did not get what was asked for it.
struct TItemProblem {
    std::string Path;    // relative to the project folder
    std::string Reason;  // the back end's line that says why
};

struct TOperationOutcome {
    TOutcomeKind Kind = TOutcomeKind::okDone;
    // The most specific line the back end gave for a failure; empty when done.
    std::string Reason;
    // Every error line the back end gave, in order.
    std::vector<std::string> ErrorLines;
    // Items of a batch whose command the back end refused.
    std::vector<TItemProblem> FailedItems;
    // Items of a batch left out before it ran (locked elsewhere, a name the back
    // end refuses...); they count as failures.
    std::vector<TItemProblem> LeftOut;

    bool Done() const { return Kind == TOutcomeKind::okDone; }
    bool Failed() const { return Kind == TOutcomeKind::okFailed; }
    bool Cancelled() const { return Kind == TOutcomeKind::okCancelled; }
    // Items that failed or were left out.
    std::size_t ProblemCount() const { return FailedItems.size() + LeftOut.size(); }
    // What the back end said of a failure: its error lines, one a line, or the
    // reason when it gave none; empty when done.
    std::string ErrorText() const;

    // Records a failure: `reason` becomes the reason (unless empty) and `lines`
    // are added to the error lines. A cancelled outcome stays cancelled.
    void Fail(const std::string& reason, const std::vector<std::string>& lines = {});
    // Records that one item of a batch failed; the outcome fails with its reason.
    void FailItem(const std::string& path, const std::string& reason);
    // Records that one item was left out of a batch; the outcome fails with its reason.
    void LeaveOut(const std::string& path, const std::string& reason);
    // Records that the user cancelled the operation; cancelled wins over failed.
    void Cancel();
};

}  // namespace brimlow
