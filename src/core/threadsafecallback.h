// The callback a back end uses while it runs on the worker thread: it never calls
// into the window, it only parks reports under a lock until the main thread
// collects them.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/versioncontrol.h"

namespace brimlow {

class TThreadSafeCallback : public TVersionControlCallback {
public:
    // Worker side.
    void Log(std::string_view text, bool toConsole) override;
    // Posts the question and blocks until the main thread answers it.
    void AskText(const std::string& prompt, std::string& answer, bool& ok) override;
    bool AskDialog(const TDialogDescription& description, const std::vector<std::string>& buttons,
                   TDialogResult& result) override;
    void Progress(const std::string& text, float fraction) override;

    // Main-thread side. Each returns its buffer whole; `clear` empties it.
    std::string TakeLog(bool clear);
    std::string TakeConsole(bool clear);
    // Takes the console text whole into `into`, whose memory the worker goes
    // on with: a caller that takes the text of a scan tick after tick with the
    // same string reuses two buffers instead of fetching megabytes afresh.
    void TakeConsole(std::string& into);
    // False until the first progress report; then the latest text and fraction.
    bool GetProgress(std::string& text, float& fraction);

    // Main-thread side of a posted question: whether one waits, its texts, and the
    // answer that releases the worker.
    bool TextQuestionPending(std::string& prompt);
    void AnswerText(const std::string& answer, bool ok);
    bool DialogQuestionPending(TDialogDescription& description, std::vector<std::string>& buttons);
    void AnswerDialog(const TDialogResult& result, bool answered);

protected:
    // Hooks called outside the lock right after the matching report was stored.
    virtual void NotifyLog() {}
    virtual void NotifyAskText() {}
    virtual void NotifyAskDialog() {}
    virtual void NotifyProgress() {}

private:
    void WaitForAnswer();
    void SignalAnswer();

    std::mutex Guard;
    std::condition_variable AnswerChanged;
    bool AnswerEvent = false;  // manual-reset event: set until the next question resets it
    bool DialogPending = false;
    TDialogDescription DialogDescription;
    std::vector<std::string> DialogButtons;
    TDialogResult DialogResult;
    bool DialogAnswer = false;
    bool TextPending = false;
    std::string TextPrompt;
    bool TextOk = false;
    std::string TextAnswer;
    bool ProgressPending = false;
    std::string ProgressText;
    float ProgressValue = 0.0f;
    std::string LogText;
    std::string ConsoleText;
};

}  // namespace brimlow
