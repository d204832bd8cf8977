// brimlow-cli apply: the changes page's "Do It!" without a window.
#include <algorithm>
#include <array>
#include <iostream>
#include <optional>

#include "cli/applyselection.h"
#include "cli/cli.h"
#include "cli/json.h"
#include "core/changeplacement.h"
#include "core/showntext.h"
#include "svn/batchlosses.h"
#include "svn/localdeletion.h"

namespace brimlow::cli {

namespace {

template <typename T>
struct TNamed {
    std::string_view Name;
    T Value;
};

constexpr std::array<TNamed<TChangeListSide>, 2> Sides = {{
    {"remote", TChangeListSide::clRemote},
    {"local", TChangeListSide::clLocal},
}};

// These names are repeated in the usage error of ReadRequest, so a change here needs one there.
constexpr std::array<TNamed<TFileAction>, 4> Actions = {{
    {"upload", TFileAction::faUpload},
    {"update-local", TFileAction::faUpdateLocal},
    {"remove-remote", TFileAction::faRemoveRemote},
    {"delete-local", TFileAction::faDeleteLocal},
}};

// The comparison is exact, so "Upload" finds nothing. The caller decides whether nullopt is a
// usage error.
template <typename T, std::size_t N>
std::optional<T> Lookup(const std::array<TNamed<T>, N>& table, std::string_view name) {
    for (const TNamed<T>& entry : table) {
        if (entry.Name == name) {
            return entry.Value;
        }
    }
    return std::nullopt;
}

// The request of the command line; false after a usage error was printed.
bool ReadRequest(const TOptions& options, TApplyRequest& request, int& status) {
    // An absent side and an empty one are the same here: both mean the local list.
    std::optional<TChangeListSide> side =
        Lookup(Sides, options.Side.empty() ? "local" : options.Side);
    if (!side) {
        status = UsageError("--side takes remote or local");
        return false;
    }
    request.Side = *side;
    // Without --action the request's action stays empty, and TakeRecords then gives each record
    // the action proposed for its state.
    if (!options.Action.empty()) {
        request.Action = Lookup(Actions, options.Action);
        if (!request.Action) {
            status =
                UsageError("--action takes upload, update-local, remove-remote or delete-local");
            return false;
        }
    }
    // The first operand is the folder, so paths can be named only after one: "wc a.txt b.txt"
    // gives Dir "wc" and two paths. With no operand Dir stays empty and the whole list is taken.
    if (!options.Operands.empty()) {
        request.Dir = options.Operands.front();
        request.Paths.assign(options.Operands.begin() + 1, options.Operands.end());
    }
    return true;
}

// Runs the batch: done only when every item got what was asked for it.
TOperationOutcome RunBatch(const TOptions& options, const TApplyRequest& request,
                           const TFileStatusRefs& records, TConsoleSink console) {
    // The callback is declared before the back end that is set up with it, so it is destroyed
    // after it.
    TPlainCallback callback;
    TSVNVersionControl vc;
    SetUpBackEnd(vc, callback, options, request.Dir, std::move(console));
    try {
        vc.BeginChanges();
        for (const TFileStatus* record : records) {
            vc.AddChange(*record);
        }
        // A false return without a recorded failure would leave the outcome done and the exit
        // status 0, so it is turned into a failure here. A reason already recorded is kept.
        if (!vc.ApplyChanges(options.Comment) && vc.Outcome.Done()) {
            vc.Outcome.Fail("the batch did not run to its end");
        }
    } catch (const std::exception& error) {
        // An exception from any of the batch's steps ends as a failed outcome, so RunApply reports
        // it like other failures and still prints its JSON.
        vc.Outcome.Fail(error.what());
    }
    return vc.Outcome;
}

// Without --yes a batch that would lose work is refused: each such item is
// named on standard error with what it would lose (a local deletion: whether
// to the trash or for good). True when it may run.
bool MayRun(const TOptions& options, const std::string& dir, const TFileStatusRefs& records) {
    std::vector<TItemLoss> losses = BatchLosses(records);
    if (losses.empty() || options.Yes) {
        return true;
    }
    std::cerr << "brimlow-cli: nothing was done; this batch would lose work "
                 "(run it with --yes to go ahead):\n";
    for (const TItemLoss& loss : losses) {
        std::cerr << "  " << ShownName(loss.Item->Path) << ":";
        // The separator is a space before the first loss and a comma after it, so an item with two
        // losses reads "  name: first, second".
        const char* separator = " ";
        for (const TLossKind& kind : LossKinds()) {
            // Loss is a set of bits, so one item can match several kinds. For a deletion from disk
            // the wording depends on the folder and path, so it comes from DeletionWords instead
            // of the table.
            if ((loss.Loss & kind.Loss) != 0) {
                std::cerr << separator
                          << (kind.Loss == lossDeletedFromDisk
                                  ? DeletionWords(dir, loss.Item->Path).Short
                                  : kind.Short);
                separator = ", ";
            }
        }
        std::cerr << "\n";
    }
    return false;
}

// The items of `problems` as a JSON list of path and reason.
std::string ProblemsJson(const std::vector<TItemProblem>& problems) {
    // No problems give "[]", so the caller can write both lists without a test.
    std::string out = "[";
    const char* separator = "";
    for (const TItemProblem& problem : problems) {
        out.append(separator).append("{\"path\":");
        AppendJsonString(out, problem.Path);
        out.append(",\"reason\":");
        AppendJsonString(out, problem.Reason);
        out += '}';
        separator = ",";
    }
    return out + "]";
}

// Says on standard error why the batch failed and which items it concerns.
void PrintBatchFailure(const TOperationOutcome& outcome) {
    std::cerr << "brimlow-cli: the batch "
              << (outcome.Cancelled() ? "was cancelled" : "failed: " + ShownText(outcome.Reason))
              << "\n";
    // The loop goes over the addresses of the two lists, which lets the comparison below tell a
    // left-out item from a failed one.
    for (const auto* problems : {&outcome.FailedItems, &outcome.LeftOut}) {
        for (const TItemProblem& problem : *problems) {
            std::cerr << "  " << ShownName(problem.Path)
                      << (problems == &outcome.LeftOut ? " (left out): " : ": ")
                      << ShownText(problem.Reason) << "\n";
        }
    }
}

// Writes the whole result as one JSON object. The batch's console text is a member of it, because
// printing that text directly would break the JSON on standard output. "reason" and "cancelled"
// appear only when the outcome is not done; the two problem lists are there in either case.
void PrintApplyJson(const TOperationOutcome& outcome, const TFileStatusRefs& records,
                    const std::string& console) {
    std::cout << "{\"ok\":" << JsonBool(outcome.Done()) << ",\"items\":[";
    const char* separator = "\n";
    for (const TFileStatus* record : records) {
        std::cout << separator << "{\"path\":" << JsonString(record->Path)
                  << ",\"state\":" << JsonString(FileStateName(record->State))
                  << ",\"action\":" << JsonString(FileActionName(record->Action)) << "}";
        separator = ",\n";
    }
    std::cout << "\n]";
    if (!outcome.Done()) {
        std::cout << ",\"reason\":" << JsonString(outcome.Reason)
                  << ",\"cancelled\":" << JsonBool(outcome.Cancelled());
    }
    std::cout << ",\"failed\":" << ProblemsJson(outcome.FailedItems)
              << ",\"leftOut\":" << ProblemsJson(outcome.LeftOut)
              << ",\"console\":" << JsonString(console) << "}\n";
}

}  // namespace

// Scans the folder, picks the records, checks for losses and only then runs the batch. A usage
// error, a failed scan, a missing path or a refused batch returns before any JSON is written, so a
// caller must look at the exit status first.
int RunApply(const TOptions& options) {
    TApplyRequest request;
    int status = 0;
    if (!ReadRequest(options, request, status)) {
        return status;
    }
    // The records are plain pointers into this list, so it must live until the batch has run and
    // its result is printed.
    TFileStatusList scanned;
    {
        // The scan has its own back end, which is gone before the batch sets up another; only the
        // list is carried over.
        TPlainCallback callback;
        TSVNVersionControl scanner;
        SetUpBackEnd(scanner, callback, options, request.Dir, {});
        if (!scanner.GetStatus(scanned)) {
            return ExitFailure;
        }
    }
    TFileStatusRefs records;
    std::string missing;
    // On failure `missing` holds the first unfound path in sorted order, not in the order of the
    // command line. Nothing has been changed on disk by then.
    if (!TakeRecords(scanned, request, records, missing)) {
        std::cerr << "brimlow-cli: " << ShownName(missing) << " is not in the "
                  << (options.Side.empty() ? "local" : options.Side) << " list\n";
        return ExitFailure;
    }
    if (!MayRun(options, request.Dir, records)) {
        return ExitFailure;
    }
    std::string console;
    // In JSON mode the text is collected for the final object; otherwise it is shown at once. The
    // sink refers to `console`, which therefore has to outlive the batch.
    TConsoleSink sink = [&console, &options](std::string_view text) {
        if (options.Json) {
            console += text;
        } else {
            std::cout << text << std::flush;
        }
    };
    TOperationOutcome outcome;
    // With nothing to do no back end is set up, and the default outcome is what gets reported.
    if (!records.empty()) {
        outcome = RunBatch(options, request, records, sink);
    }
    if (options.Json) {
        PrintApplyJson(outcome, records, console);
    }
    // The reason also goes to standard error in JSON mode, where it can't disturb the object on
    // standard output.
    if (!outcome.Done()) {
        PrintBatchFailure(outcome);
        return ExitFailure;
    }
    return 0;
}

}  // namespace brimlow::cli
