/*
 * Passes reports and questions between a worker and the main thread through fields guarded by one
 * mutex. Log and Progress store and return at once. AskText and AskDialog post a question, call
 * their hook and sleep until AnswerText or AnswerDialog stores a reply and signals. Both kinds of
 * question share AnswerEvent, so only one may be open at a time.
 */
#include "core/threadsafecallback.h"

#include <utility>

namespace brimlow {

void TThreadSafeCallback::Log(std::string_view text, bool toConsole) {
    {
        std::lock_guard lock(Guard);
        (toConsole ? ConsoleText : LogText).append(text);
    }
    // Called after the lock is released: the mutex is not recursive, so a hook that calls TakeLog
    // on this thread would otherwise lock it twice.
    NotifyLog();
}

void TThreadSafeCallback::Progress(const std::string& text, float fraction) {
    {
        std::lock_guard lock(Guard);
        ProgressPending = true;
        ProgressText = text;
        ProgressValue = fraction;
    }
    NotifyProgress();
}

void TThreadSafeCallback::AskText(const std::string& prompt, std::string& answer, bool& ok) {
    {
        std::lock_guard lock(Guard);
        TextPending = true;
        TextPrompt = prompt;
        // Reset under the same lock that posts the question, so an answer given before the wait
        // begins is kept and not wiped.
        AnswerEvent = false;
    }
    NotifyAskText();
    WaitForAnswer();
    std::lock_guard lock(Guard);
    answer = TextAnswer;
    ok = TextOk;
}

bool TThreadSafeCallback::AskDialog(const TDialogDescription& description,
                                    const std::vector<std::string>& buttons,
                                    TDialogResult& result) {
    {
        std::lock_guard lock(Guard);
        DialogPending = true;
        DialogDescription = description;
        DialogButtons = buttons;
        AnswerEvent = false;
    }
    NotifyAskDialog();
    WaitForAnswer();
    std::lock_guard lock(Guard);
    result = DialogResult;
    return DialogAnswer;
}

// Takes Guard itself, so the caller must not hold it. The predicate covers both spurious wakeups
// and an answer that came before the wait.
void TThreadSafeCallback::WaitForAnswer() {
    std::unique_lock lock(Guard);
    AnswerChanged.wait(lock, [this] { return AnswerEvent; });
}

// Callers hold Guard, which protects AnswerEvent; the woken worker goes on once they release it.
void TThreadSafeCallback::SignalAnswer() {
    AnswerEvent = true;
    AnswerChanged.notify_all();
}

std::string TThreadSafeCallback::TakeLog(bool clear) {
    std::lock_guard lock(Guard);
    return clear ? std::exchange(LogText, {}) : LogText;
}

std::string TThreadSafeCallback::TakeConsole(bool clear) {
    std::lock_guard lock(Guard);
    return clear ? std::exchange(ConsoleText, {}) : ConsoleText;
}

void TThreadSafeCallback::TakeConsole(std::string& into) {
    // Clearing before the swap hands the worker an empty string that usually keeps its capacity,
    // and the swap keeps the time under the lock short.
    into.clear();
    std::lock_guard lock(Guard);
    ConsoleText.swap(into);
}

bool TThreadSafeCallback::GetProgress(std::string& text, float& fraction) {
    std::lock_guard lock(Guard);
    text = ProgressText;
    fraction = ProgressValue;
    // Reading does not reset the flag, so later calls return the same report again until a new one
    // replaces it.
    return ProgressPending;
}

bool TThreadSafeCallback::TextQuestionPending(std::string& prompt) {
    std::lock_guard lock(Guard);
    if (TextPending) {
        prompt = TextPrompt;
    }
    return TextPending;
}

void TThreadSafeCallback::AnswerText(const std::string& answer, bool ok) {
    std::lock_guard lock(Guard);
    // Cleared together with storing the answer, so the same question is not reported as pending
    // again.
    TextPending = false;
    TextAnswer = answer;
    TextOk = ok;
    SignalAnswer();
}

bool TThreadSafeCallback::DialogQuestionPending(TDialogDescription& description,
                                                std::vector<std::string>& buttons) {
    std::lock_guard lock(Guard);
    if (DialogPending) {
        description = DialogDescription;
        buttons = DialogButtons;
    }
    return DialogPending;
}

void TThreadSafeCallback::AnswerDialog(const TDialogResult& result, bool answered) {
    std::lock_guard lock(Guard);
    DialogPending = false;
    DialogResult = result;
    DialogAnswer = answered;
    SignalAnswer();
}

}  // namespace brimlow
