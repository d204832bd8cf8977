/*
 * Tests the executor that runs one version control call on a worker thread and routes the back
 * end's reports into its own Callback. After a successful start a test polls IsFinished through
 * WaitUntil and then reads what the worker left behind: the recorded calls, the filled list, the
 * log and the Outcome. The recording members have no lock, so reading them before the end would
 * race with the worker. Tests that need the worker to stand still hold it with a promise, and one
 * plays the main window by collecting reports and answering questions while the worker runs.
 */
#include "core/vcexecutethread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "nullversioncontrol.h"
#include "support/waituntil.h"

namespace brimlow {
namespace {

using Lines = std::vector<std::string>;
using test::WaitUntil;

// Records every call in order; `Work` runs inside each call (after it was
// recorded) so a test can report, block or throw from the worker thread.
class TRecordingBackEnd : public test::TNullVersionControl {
public:
    Lines Calls;
    // Addresses rather than copies, so a test can check that the back end was given the caller's
    // own records.
    std::vector<const TFileStatus*> Items;
    std::thread::id WorkerId;
    // The list is null for every call but GetStatus, so a handler that fills it must be used with
    // a status scan only.
    std::function<void(const std::string& call, TFileStatusList* list)> Work;

    bool GetStatus(TFileStatusList& list) override {
        Record("GetStatus", &list);
        return true;
    }
    void BeginChanges() override { Record("BeginChanges"); }
    void AddChange(const TFileStatus& fileStatus) override {
        // Stored before Record runs Work, so the item is kept even when Work throws.
        Items.push_back(&fileStatus);
        Record("AddChange " + fileStatus.Path);
    }
    bool ApplyChanges(const std::string& comment) override {
        Record("ApplyChanges " + comment);
        return true;
    }

private:
    void Record(const std::string& call, TFileStatusList* list = nullptr) {
        // Overwritten by each call, so it names the thread of the latest one.
        WorkerId = std::this_thread::get_id();
        Calls.push_back(call);
        if (Work) {
            Work(call, list);
        }
    }
};

// Builds a status record with only its path set. The caller owns it and normally moves it into a
// TFileStatusList, which must then outlive any refs pointing into it.
std::unique_ptr<TFileStatus> Record(const std::string& path) {
    auto status = std::make_unique<TFileStatus>();
    status->Path = path;
    return status;
}

TEST(TVCExecuteThreadTest, StatusScanRunsOnTheWorkerAndReportsThroughItsCallback) {
    TPlainCallback plain;
    int plainReports = 0;
    plain.OnLog = [&](TPlainCallback*, std::string_view, bool) { ++plainReports; };
    TRecordingBackEnd backEnd;
    // The back end starts out with a callback of its own, so the test can show that the executor
    // puts its Callback in place before the scan and that nothing reaches the old one.
    backEnd.Callback = &plain;
    backEnd.Work = [&](const std::string&, TFileStatusList* list) {
        list->push_back(Record("."));
        // The pointer is read from the back end at the time of the call, on the worker, so it is
        // the one the executor has installed.
        backEnd.Callback->Log("Svn reading list\r\n", false);
    };
    TFileStatusList list;
    TVCExecuteThread executor;
    // An executor that was never started counts as finished. IsFinished alone therefore proves
    // nothing about a run, which is why the result of the start is asserted before waiting.
    EXPECT_TRUE(executor.IsFinished());

    ASSERT_TRUE(executor.StartStatus(&backEnd, &list));
    ASSERT_TRUE(WaitUntil([&] { return executor.IsFinished(); }));

    EXPECT_EQ(backEnd.Calls, (Lines{"GetStatus"}));
    EXPECT_NE(backEnd.WorkerId, std::this_thread::get_id());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->Path, ".");
    EXPECT_EQ(backEnd.Callback, &executor.Callback);  // replaced and not restored
    EXPECT_EQ(plainReports, 0);
    EXPECT_EQ(executor.Callback.TakeLog(true), "Svn reading list\r\n");
}

TEST(TVCExecuteThreadTest, ApplyRunsTheBatchInListOrderWithTheComment) {
    // Owns the records for the whole test; the cases below hold only raw pointers to them.
    TFileStatusList owned;
    for (const char* path : {"b.txt", "a.txt", "dir/c.txt"}) {
        owned.push_back(Record(path));
    }
    struct Case {
        TFileStatusRefs Refs;
        Lines Calls;
    };
    // The paths are deliberately unsorted, so sorting by the executor would show. An empty batch
    // still goes through BeginChanges and ApplyChanges, and the comment must arrive with its
    // two-byte UTF-8 character and its line break intact.
    const Case cases[] = {
        {{owned[0].get(), owned[1].get(), owned[2].get()},
         {"BeginChanges", "AddChange b.txt", "AddChange a.txt", "AddChange dir/c.txt",
          "ApplyChanges fix \xC3\xA9\nsecond line"}},
        {{}, {"BeginChanges", "ApplyChanges fix \xC3\xA9\nsecond line"}},
    };
    for (const Case& c : cases) {
        TRecordingBackEnd backEnd;
        TVCExecuteThread executor;
        ASSERT_TRUE(executor.StartApply(&backEnd, &c.Refs, "fix \xC3\xA9\nsecond line"));
        ASSERT_TRUE(WaitUntil([&] { return executor.IsFinished(); }));
        EXPECT_EQ(backEnd.Calls, c.Calls);
        // Compares addresses: the same objects, in the same order as the refs.
        EXPECT_EQ(backEnd.Items, std::vector<const TFileStatus*>(c.Refs.begin(), c.Refs.end()));
    }
}

TEST(TVCExecuteThreadTest, StartWithoutBackEndOrListChangesNothing) {
    TRecordingBackEnd backEnd;
    TFileStatusList list;
    TFileStatusRefs refs;
    TVCExecuteThread executor;

    EXPECT_FALSE(executor.StartStatus(nullptr, &list));
    EXPECT_FALSE(executor.StartStatus(&backEnd, nullptr));
    EXPECT_FALSE(executor.StartApply(nullptr, &refs, "c"));
    EXPECT_FALSE(executor.StartApply(&backEnd, nullptr, "c"));
    EXPECT_TRUE(executor.IsFinished());
    // A refused start must not even install the executor's callback in the back end.
    EXPECT_EQ(backEnd.Callback, nullptr);
    EXPECT_TRUE(backEnd.Calls.empty());

    // The refusals left the executor ready for a real start.
    ASSERT_TRUE(executor.StartStatus(&backEnd, &list));
    ASSERT_TRUE(WaitUntil([&] { return executor.IsFinished(); }));
    EXPECT_EQ(backEnd.Calls, (Lines{"GetStatus"}));
}

TEST(TVCExecuteThreadTest, SecondStartIsRefusedWhileRunningAndAfterwards) {
    // A gate that keeps the worker inside GetStatus until the test opens it, so the refusals below
    // are certain to happen during a run.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> entered = false;
    TRecordingBackEnd first;
    first.Work = [&](const std::string&, TFileStatusList* list) {
        // Atomic because the main thread polls it while the worker is running; it is set before
        // the wait, so seeing true means the worker is at or about to reach the gate.
        entered = true;
        released.wait();
        list->push_back(Record("first"));
    };
    TRecordingBackEnd second;
    TFileStatusList firstList;
    TFileStatusList secondList;
    TFileStatusRefs refs;
    TVCExecuteThread executor;

    ASSERT_TRUE(executor.StartStatus(&first, &firstList));
    const bool running = WaitUntil([&] { return entered.load(); });
    // Not an ASSERT: returning here would destroy the executor while its worker still waits at the
    // gate, because the promise is declared earlier and so destroyed later.
    EXPECT_TRUE(running);
    EXPECT_FALSE(executor.IsFinished());
    EXPECT_FALSE(executor.StartStatus(&second, &secondList));
    EXPECT_FALSE(executor.StartApply(&second, &refs, "comment"));
    release.set_value();
    ASSERT_TRUE(WaitUntil([&] { return executor.IsFinished(); }));

    EXPECT_EQ(first.Calls, (Lines{"GetStatus"}));
    ASSERT_EQ(firstList.size(), 1u);
    EXPECT_EQ(firstList[0]->Path, "first");
    // An executor runs one operation in its life.
    EXPECT_FALSE(executor.StartStatus(&second, &secondList));
    // Neither the refusals during the run nor the one after it may touch the second back end, its
    // callback pointer or its list.
    EXPECT_TRUE(second.Calls.empty());
    EXPECT_EQ(second.Callback, nullptr);
    EXPECT_TRUE(secondList.empty());
}

TEST(TVCExecuteThreadTest, ThrowingBackEndStillFinishesAndKeepsEarlierReports) {
    struct Case {
        bool Apply;
        std::string ThrowIn;
        // Thrown on the worker thread, where an exception that leaves the thread function would
        // end the process.
        std::function<void()> Raise;
        Lines Calls;
    };
    // The second case throws an int, which a handler for std::exception alone would miss. The
    // third throws at the first AddChange, so neither "b.txt" nor ApplyChanges may follow.
    const Case cases[] = {
        {false, "GetStatus", [] { throw std::runtime_error("disk full"); }, {"GetStatus"}},
        {false, "GetStatus", [] { throw 42; }, {"GetStatus"}},
        {true,
         "AddChange a.txt",
         [] { throw std::runtime_error("x"); },
         {"BeginChanges", "AddChange a.txt"}},
    };
    TFileStatusList owned;
    owned.push_back(Record("a.txt"));
    owned.push_back(Record("b.txt"));
    const TFileStatusRefs refs = {owned[0].get(), owned[1].get()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ThrowIn);
        TRecordingBackEnd backEnd;
        backEnd.Work = [&](const std::string& call, TFileStatusList*) {
            // Logged before the throw, so the expected log includes the failing call as well:
            // "BeginChanges\r\nAddChange a.txt\r\n" in the third case.
            backEnd.Callback->Log(call + "\r\n", false);
            if (call == c.ThrowIn) {
                c.Raise();
            }
        };
        TFileStatusList list;
        TVCExecuteThread executor;
        ASSERT_TRUE(c.Apply ? executor.StartApply(&backEnd, &refs, "")
                            : executor.StartStatus(&backEnd, &list));
        ASSERT_TRUE(WaitUntil([&] { return executor.IsFinished(); }));
        EXPECT_EQ(backEnd.Calls, c.Calls);
        std::string expectedLog;
        for (const std::string& call : c.Calls) {
            expectedLog += call + "\r\n";
        }
        EXPECT_EQ(executor.Callback.TakeLog(true), expectedLog);
        EXPECT_EQ(executor.Callback.TakeConsole(true), "");
        EXPECT_TRUE(executor.Outcome().Failed()) << "an exception is no success";
    }
}

// The back end's answer reaches the window once the operation has ended.
class TAnsweringBackEnd : public TRecordingBackEnd {
public:
    bool Answer = true;
    std::promise<void> Release;
    // These two overrides go round Record, so they add nothing to Calls and do not run Work.
    bool GetStatus(TFileStatusList&) override { return Wait(); }
    bool ApplyChanges(const std::string&) override { return Wait(); }

private:
    bool Wait() {
        // A promise hands out its future only once and a second get_future throws, so one object
        // can serve a single operation. The test creates a new back end for each combination.
        Release.get_future().wait();
        return Answer;
    }
};

TEST(TVCExecuteThreadTest, TheOutcomeTellsTheBackEndsAnswerOnlyAfterTheEnd) {
    const TFileStatusRefs none;
    for (bool apply : {false, true}) {
        for (bool answer : {false, true}) {
            TAnsweringBackEnd backEnd;
            backEnd.Answer = answer;
            TFileStatusList list;
            TVCExecuteThread executor;
            ASSERT_TRUE(apply ? executor.StartApply(&backEnd, &none, "")
                              : executor.StartStatus(&backEnd, &list));
            // The worker cannot have ended, since the back end waits for Release. The outcome has
            // to read as failed even in the rounds whose answer will be true.
            EXPECT_TRUE(executor.Outcome().Failed()) << "not before the end";
            backEnd.Release.set_value();
            ASSERT_TRUE(WaitUntil([&] { return executor.IsFinished(); }));
            EXPECT_EQ(executor.Outcome().Done(), answer) << apply;
        }
    }
}

// What the main window's timer does on every tick, answering questions as a
// window would; returns IsFinished.
class TTimerSide {
public:
    std::string Log;
    std::string Console;
    float Progress = 0.0f;
    // Counts the ticks on which the fraction fell below the one seen before; with a worker that
    // only reports rising values it stays 0.
    int ProgressDrops = 0;

    bool Tick(TVCExecuteThread& executor) {
        TThreadSafeCallback& callback = executor.Callback;
        std::string text;
        float fraction = 0.0f;
        if (callback.GetProgress(text, fraction)) {
            ProgressDrops += fraction < Progress ? 1 : 0;
            Progress = fraction;
        }
        Log += callback.TakeLog(true);
        Console += callback.TakeConsole(true);
        std::string prompt;
        if (callback.TextQuestionPending(prompt)) {
            // An unexpected prompt gets "?", which would then show up in the path that the test
            // compares at the end.
            callback.AnswerText(prompt == "Password:" ? "secret" : "?", true);
        }
        TDialogDescription description;
        Lines buttons;
        if (callback.DialogQuestionPending(description, buttons)) {
            // Picks the last button and echoes the title: for {"No", "Yes"} that is button 2 - 1 =
            // 1 with the text "Trust".
            callback.AnswerDialog({static_cast<int>(buttons.size()) - 1, 0, description.Title},
                                  true);
        }
        // Read after the buffers were taken, so text logged between TakeLog and this line can
        // still be waiting when true is returned. The owner needs one more tick to collect it.
        return executor.IsFinished();
    }
};

TEST(TVCExecuteThreadTest, MainThreadCollectsReportsAndAnswersWhileTheWorkerRuns) {
    constexpr int Steps = 300;
    TRecordingBackEnd backEnd;
    backEnd.Work = [&](const std::string&, TFileStatusList* list) {
        TVersionControlCallback& callback = *backEnd.Callback;
        for (int i = 0; i < Steps; ++i) {
            callback.Log("step " + std::to_string(i) + "\r\n", false);
            callback.Log("out " + std::to_string(i) + "\n\r", true);
            callback.Progress("", static_cast<float>(i + 1) / Steps);
        }
        std::string answer;
        bool ok = false;
        // Blocks the worker until a tick on the main thread answers, so the operation cannot
        // finish unless the timer side keeps running.
        callback.AskText("Password:", answer, ok);
        TDialogResult result;
        const bool answered = callback.AskDialog({"Trust", "?", 0, 0}, {"No", "Yes"}, result);
        // Folds both answers into one path that can be checked after the run: "secret" + "+ok" +
        // "+answered" + "/1/" + "Trust".
        list->push_back(Record(answer + (ok ? "+ok" : "") + (answered ? "+answered" : "") + "/" +
                               std::to_string(result.Button) + "/" + result.Text));
        callback.Log("done\r\n", false);
    };
    TFileStatusList list;
    TVCExecuteThread executor;
    TTimerSide timer;

    ASSERT_TRUE(executor.StartStatus(&backEnd, &list));
    // Each poll of WaitUntil plays one timer tick, so reports are collected and questions answered
    // while waiting for the end.
    ASSERT_TRUE(WaitUntil([&] { return timer.Tick(executor); }));
    timer.Tick(executor);  // what came after the tick that saw the end

    std::string expectedLog;
    std::string expectedConsole;
    for (int i = 0; i < Steps; ++i) {
        expectedLog += "step " + std::to_string(i) + "\r\n";
        expectedConsole += "out " + std::to_string(i) + "\n\r";
    }
    EXPECT_EQ(timer.Log, expectedLog + "done\r\n");
    EXPECT_EQ(timer.Console, expectedConsole);
    EXPECT_FLOAT_EQ(timer.Progress, 1.0f);
    EXPECT_EQ(timer.ProgressDrops, 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->Path, "secret+ok+answered/1/Trust");
}

TEST(TVCExecuteThreadTest, AnOperationRunsOnceOnTheWorkerWithTheExecutorsCallback) {
    TRecordingBackEnd backEnd;
    TVCExecuteThread executor;
    std::thread::id worker;
    int runs = 0;
    // A start without an operation or without a back end is refused and does not use up the
    // executor's single run, as the real start below shows.
    EXPECT_FALSE(executor.StartOperation(&backEnd, nullptr));
    EXPECT_FALSE(executor.StartOperation(nullptr, [] {}));
    ASSERT_TRUE(executor.StartOperation(&backEnd, [&] {
        worker = std::this_thread::get_id();
        ++runs;
        backEnd.Callback->Log("Svn updating project\r\n", false);
    }));
    ASSERT_TRUE(WaitUntil([&] { return executor.IsFinished(); }));
    // The first operation has ended, yet another start of either kind is refused; runs staying at
    // 1 shows that the second function was not called.
    EXPECT_FALSE(executor.StartOperation(&backEnd, [&] { ++runs; }));
    TFileStatusList list;
    EXPECT_FALSE(executor.StartStatus(&backEnd, &list));

    EXPECT_EQ(runs, 1);
    EXPECT_NE(worker, std::this_thread::get_id());
    // StartOperation runs only the function it is given and makes none of the recorded back end
    // calls by itself.
    EXPECT_TRUE(backEnd.Calls.empty());
    EXPECT_EQ(executor.Callback.TakeLog(true), "Svn updating project\r\n");
}

TEST(TVCExecuteThreadTest, TheBackEndsOutcomeOfAnOperationReachesTheOwner) {
    struct TCase {
        const char* Name;
        // Takes the back end as a parameter because the table is built before any back end exists.
        std::function<void(TVersionControl&)> Operation;
        TOutcomeKind Kind;
        std::string Reason;
    };
    // An operation that leaves the back end's Outcome alone counts as done. For a refused item the
    // reason is the message, not the item's name, and for an exception it is the text of what().
    const TCase cases[] = {
        {"done", [](TVersionControl&) {}, TOutcomeKind::okDone, ""},
        {"refused items",
         [](TVersionControl& vc) { vc.Outcome.FailItem("a.txt", "svn: E165001: hook"); },
         TOutcomeKind::okFailed, "svn: E165001: hook"},
        {"cancelled", [](TVersionControl& vc) { vc.Outcome.Cancel(); }, TOutcomeKind::okCancelled,
         ""},
        {"an exception", [](TVersionControl&) { throw std::runtime_error("no svn"); },
         TOutcomeKind::okFailed, "no svn"},
    };
    for (const TCase& c : cases) {
        TRecordingBackEnd backEnd;
        TVCExecuteThread executor;
        ASSERT_TRUE(executor.StartOperation(&backEnd, [&] { c.Operation(backEnd); }));
        ASSERT_TRUE(WaitUntil([&] { return executor.IsFinished(); }));
        TOperationOutcome outcome = executor.Outcome();
        EXPECT_EQ(outcome.Kind, c.Kind) << c.Name;
        EXPECT_EQ(outcome.Reason, c.Reason) << c.Name;
    }
}

}  // namespace
}  // namespace brimlow
