/*
 * Exercises the hand-over between a worker thread that reports and asks questions and a main
 * thread that polls, takes the text and answers. AskText and AskDialog block their caller until an
 * answer arrives, so a test that uses them needs either a second thread or a hook that answers
 * from inside the call. Results that a worker collects in plain variables are read only after
 * join, which makes them visible to the test without a lock.
 */
#include "core/threadsafecallback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "support/waituntil.h"

namespace brimlow {
namespace {

using Lines = std::vector<std::string>;
using test::WaitUntil;

TEST(TThreadSafeCallbackTest, LogAndConsoleAreSeparateBuffersTakenWhole) {
    TThreadSafeCallback callback;
    callback.Log("Svn cleaning up\r\n", false);
    callback.Log("/wc svn cleanup\n\r", true);
    callback.Log("Svn getting status list\r\n", false);

    EXPECT_EQ(callback.TakeLog(false), "Svn cleaning up\r\nSvn getting status list\r\n");
    EXPECT_EQ(callback.TakeConsole(true), "/wc svn cleanup\n\r");
    EXPECT_EQ(callback.TakeConsole(true), "");
    // Without clear the text stays and newer text is appended to it.
    callback.Log("done\r\n", false);
    EXPECT_EQ(callback.TakeLog(true), "Svn cleaning up\r\nSvn getting status list\r\ndone\r\n");
    EXPECT_EQ(callback.TakeLog(true), "");
    EXPECT_EQ(callback.TakeConsole(false), "");
}

TEST(TThreadSafeCallbackTest, ProgressIsFalseUntilTheFirstReportThenTheLatest) {
    TThreadSafeCallback callback;
    std::string text = "unchanged";
    float fraction = -1.0f;
    EXPECT_FALSE(callback.GetProgress(text, fraction));

    callback.Progress("half", 0.5f);
    callback.Progress("", 1.25f);  // more work than expected is not clamped
    // Reading does not use the report up, so the second pass must see the same pair. The empty
    // text also has to replace "half" rather than be ignored.
    for (int call = 0; call < 2; ++call) {
        ASSERT_TRUE(callback.GetProgress(text, fraction));
        EXPECT_EQ(text, "");
        EXPECT_FLOAT_EQ(fraction, 1.25f);
    }
}

// Records, from inside each hook, what the main thread would see at that moment.
// The main thread's calls are made from another thread, so a hook that still
// held the lock shows up as "locked" instead of a hang.
class TObservingCallback : public TThreadSafeCallback {
public:
    // One entry per hook call, in call order. The thread that runs the hook adds it, after the
    // helper thread has delivered its string.
    Lines Seen;

protected:
    void NotifyLog() override {
        // Both buffers are read without clearing, so a later entry still shows earlier text: the
        // second Log call gives "a|b", not "|b".
        Seen.push_back(
            FromMainThread([this] { return TakeLog(false) + "|" + TakeConsole(false); }));
    }
    void NotifyProgress() override {
        Seen.push_back(FromMainThread([this] {
            std::string text;
            float fraction = 0.0f;
            GetProgress(text, fraction);
            return text + "|" + std::to_string(fraction);
        }));
    }
    void NotifyAskText() override {
        Seen.push_back(FromMainThread([this] {
            std::string prompt;
            const bool pending = TextQuestionPending(prompt);
            // This is the only answer the question gets, and it comes while the hook is still
            // running inside AskText. The wait that follows must notice an answer that is already
            // there, or the test would never return.
            AnswerText("from hook", true);
            return pending ? prompt : "none";
        }));
    }
    void NotifyAskDialog() override {
        Seen.push_back(FromMainThread([this] {
            TDialogDescription description;
            Lines buttons;
            const bool pending = DialogQuestionPending(description, buttons);
            AnswerDialog({1, 0, "picked"}, true);
            return pending ? description.Title : "none";
        }));
    }

private:
    template <typename Read>
    std::string FromMainThread(Read read) {
        // The async policy forces a real second thread; a deferred call would never report ready
        // to the zero-length wait below. The future is stored because the destructor of a future
        // from std::async waits for its task, which would hang here if the hook still held the
        // lock.
        Calls.push_back(std::async(std::launch::async, read));
        std::future<std::string>& call = Calls.back();
        const bool returned = WaitUntil(
            [&] { return call.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        return returned ? call.get() : "locked";
    }

    // Kept so that a call stuck on the lock finishes after the hook has returned.
    std::vector<std::future<std::string>> Calls;
};

TEST(TThreadSafeCallbackTest, HooksRunAfterTheReportIsStoredAndOutsideTheLock) {
    TObservingCallback callback;
    callback.Log("a", false);
    callback.Log("b", true);
    callback.Progress("p", 0.5f);
    std::string answer;
    bool ok = false;
    callback.AskText("Name:", answer, ok);
    TDialogResult result;
    const bool answered = callback.AskDialog({"Title", "Message", 0, 0}, {"OK"}, result);

    EXPECT_EQ(callback.Seen, (Lines{"a|", "a|b", "p|0.500000", "Name:", "Title"}));
    EXPECT_EQ(answer, "from hook");
    EXPECT_TRUE(ok);
    EXPECT_TRUE(answered);
    EXPECT_EQ(result.Button, 1);
    EXPECT_EQ(result.Text, "picked");
}

TEST(TThreadSafeCallbackTest, TextQuestionsAreAnsweredFromTheMainThreadOneByOne) {
    TThreadSafeCallback callback;
    Lines answers;
    // Written by the worker without synchronisation, so it may be read only after join.
    bool lastOk = false;
    std::thread worker([&] {
        for (const char* prompt : {"Username:", "Password:"}) {
            // A non-empty start value shows that AskText overwrites it even when the reply is
            // empty: the second question must leave "", not "stale".
            std::string answer = "stale";
            callback.AskText(prompt, answer, lastOk);
            answers.push_back(answer);
        }
    });

    // Each answer must release exactly one question: the second waits again.
    const std::pair<std::string, bool> replies[] = {{"alice", true}, {"", false}};
    const char* prompts[] = {"Username:", "Password:"};
    for (int i = 0; i < 2; ++i) {
        std::string prompt;
        // Comparing the prompt as well as the pending flag keeps the second round from mistaking
        // the first question for its own.
        const bool posted =
            WaitUntil([&] { return callback.TextQuestionPending(prompt) && prompt == prompts[i]; });
        // An ASSERT would return from the test with the thread still joinable, and destroying such
        // a std::thread ends the process.
        EXPECT_TRUE(posted) << prompts[i];
        TDialogDescription description;
        Lines buttons;
        // The two kinds of question are kept apart: a waiting text question must not show up as a
        // dialog.
        EXPECT_FALSE(callback.DialogQuestionPending(description, buttons));
        callback.AnswerText(replies[i].first, replies[i].second);
    }
    worker.join();

    EXPECT_EQ(answers, (Lines{"alice", ""}));
    EXPECT_FALSE(lastOk);
    std::string prompt;
    EXPECT_FALSE(callback.TextQuestionPending(prompt));
}

TEST(TThreadSafeCallbackTest, DialogQuestionIsCopiedAndItsAnswerReturned) {
    TThreadSafeCallback callback;
    std::vector<bool> returned;
    std::vector<TDialogResult> results;
    std::thread worker([&] {
        for (int round = 0; round < 2; ++round) {
            TDialogResult result;
            returned.push_back(callback.AskDialog({"Certificate", "Accept?", 3, 2},
                                                  {"Reject", "Once", "Always"}, result));
            results.push_back(result);
        }
    });

    for (bool answered : {true, false}) {
        TDialogDescription description;
        Lines buttons;
        EXPECT_TRUE(
            WaitUntil([&] { return callback.DialogQuestionPending(description, buttons); }));
        EXPECT_EQ(description.Title, "Certificate");
        EXPECT_EQ(description.Message, "Accept?");
        EXPECT_EQ(description.Kind, 3u);
        EXPECT_EQ(description.DefaultButton, 2u);
        EXPECT_EQ(buttons, (Lines{"Reject", "Once", "Always"}));
        // Round one answers {2, 5, "yes"} with true, round two {-1, 5, "no"} with false. The false
        // only becomes AskDialog's return value; the result is still handed back, which the checks
        // on results[1] rely on.
        callback.AnswerDialog({answered ? 2 : -1, 5, answered ? "yes" : "no"}, answered);
    }
    worker.join();

    EXPECT_EQ(returned, (std::vector<bool>{true, false}));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].Button, 2);
    EXPECT_EQ(results[0].Flags, 5u);
    EXPECT_EQ(results[0].Text, "yes");
    EXPECT_EQ(results[1].Button, -1);
    EXPECT_EQ(results[1].Text, "no");
}

TEST(TThreadSafeCallbackTest, ReportsFromAWorkerArriveWholeAndInOrder) {
    constexpr int LineCount = 2000;
    TThreadSafeCallback callback;
    std::atomic<bool> done = false;
    std::thread worker([&] {
        for (int i = 0; i < LineCount; ++i) {
            callback.Log("log " + std::to_string(i) + "\r\n", false);
            callback.Log("out " + std::to_string(i) + "\n", true);
            callback.Progress("", static_cast<float>(i + 1) / LineCount);
        }
        // Set after the last report, so whoever sees true can collect everything with one more
        // take.
        done = true;
    });

    std::string log;
    std::string console;
    std::string taken;  // the window takes the console into one string tick after tick
    float last = 0.0f;
    bool finished = false;
    // The condition is tested after the body, so the round that reads done as true still takes
    // both buffers before the loop ends.
    for (int round = 0; !finished; ++round) {
        finished = done;  // read before taking, so the last take sees everything
        std::string text;
        float fraction = 0.0f;
        if (callback.GetProgress(text, fraction)) {
            // The worker reports rising fractions, so a smaller one here would mean that an older
            // report came back after a newer one.
            EXPECT_GE(fraction, last);
            last = fraction;
        }
        log += callback.TakeLog(true);
        // Even rounds use the overload that returns the text, odd rounds the one that fills a
        // caller's string. Mixing them on one buffer must neither lose nor repeat a line.
        if (round % 2 == 0) {
            console += callback.TakeConsole(true);
        } else {
            // The string is reused without being cleared here, so the call has to replace its
            // contents; if it appended, the next line would add old text to console again.
            callback.TakeConsole(taken);
            console += taken;
        }
        std::this_thread::yield();
    }
    worker.join();

    std::string expectedLog;
    std::string expectedConsole;
    for (int i = 0; i < LineCount; ++i) {
        expectedLog += "log " + std::to_string(i) + "\r\n";
        expectedConsole += "out " + std::to_string(i) + "\n";
    }
    EXPECT_EQ(log, expectedLog);
    EXPECT_EQ(console, expectedConsole);
    EXPECT_FLOAT_EQ(last, 1.0f);
}

}  // namespace
}  // namespace brimlow
