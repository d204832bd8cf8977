// The abstract back end and the callback through which a back end reports and asks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/filestatus.h"
#include "core/operationoutcome.h"
#include "core/stringlist.h"

namespace brimlow {

// A question with a choice of buttons.
struct TDialogDescription {
    std::string Title;
    std::string Message;
    std::uint32_t Kind = 0;           // free for a back end to define (information, warning...)
    std::uint32_t DefaultButton = 0;  // index into the button captions
};

// The answer to a TDialogDescription.
struct TDialogResult {
    std::int32_t Button = -1;  // index of the chosen caption, -1 for none
    std::uint32_t Flags = 0;
    std::string Text;  // an edited text, where the question asks for one
};

// Where a back end sends its reports. Implementations decide on which thread they
// reach the user.
class TVersionControlCallback {
public:
    virtual ~TVersionControlCallback() = default;
    // A piece of text shown exactly as received; ToConsole selects the console
    // (command echoes and svn's output) over the operation log.
    virtual void Log(std::string_view text, bool toConsole) = 0;
    // Whether console text reaches anyone: a back end need not prepare what
    // nobody sees (svn's output may run to many megabytes).
    virtual bool ShowsConsole() const { return true; }
    virtual void AskText(const std::string& prompt, std::string& answer, bool& ok) = 0;
    // True when an answer was given; the answer travels in `result`.
    virtual bool AskDialog(const TDialogDescription& description,
                           const std::vector<std::string>& buttons, TDialogResult& result) = 0;
    // Fraction 0 = nothing done, 1 = all done; not clamped.
    virtual void Progress(const std::string& text, float fraction) = 0;
};

// Calls its owner's handlers directly on the calling thread; for back ends that
// run on the main thread. An unassigned handler makes its operation do nothing.
class TPlainCallback : public TVersionControlCallback {
public:
    std::function<void(TPlainCallback*, std::string_view, bool)> OnLog;
    std::function<void(TPlainCallback*, const std::string&, std::string&, bool&)> OnAskText;
    std::function<void(TPlainCallback*, const TDialogDescription&, const std::vector<std::string>&,
                       TDialogResult&)>
        OnAskDialog;
    std::function<void(TPlainCallback*, const std::string&, float)> OnProgress;
    bool ConsoleShown = true;  // whether OnLog shows console text

    void Log(std::string_view text, bool toConsole) override;
    bool ShowsConsole() const override { return ConsoleShown; }
    void AskText(const std::string& prompt, std::string& answer, bool& ok) override;
    bool AskDialog(const TDialogDescription& description, const std::vector<std::string>& buttons,
                   TDialogResult& result) override;
    void Progress(const std::string& text, float fraction) override;
};

// The back-end interface. A back end is made for one operation and used by one
// thread at a time; it never owns its callback.
class TVersionControl {
public:
    virtual ~TVersionControl() = default;

    TVersionControlCallback* Callback = nullptr;  // not owned; may be empty
    // What the operations run on this back end came to: done until one of them
    // fails or is cancelled. Written only by the thread that runs them.
    TOperationOutcome Outcome;

    // Appends one record per kept working-copy item; false when no readable
    // status could be had. Never throws.
    virtual bool GetStatus(TFileStatusList& list) = 0;
    // Appends one record per log entry in document order; false on any failure.
    virtual bool GetLog(TChangeLogList& list) = 0;
    // Opens a batch of changes.
    virtual void BeginChanges() = 0;
    // Queues the operations for one item of the open batch.
    virtual void AddChange(const TFileStatus& fileStatus) = 0;
    // Runs the open batch with `comment` for its commits and closes it; true when
    // the batch ran to its end.
    virtual bool ApplyChanges(const std::string& comment) = 0;
    // Appends the property names the back end offers.
    virtual void GetKnownProperties(TStringList* list) = 0;
    // Replaces `list` by the item's properties as name=value lines; false (list
    // untouched) when they could not be read.
    virtual bool GetProperties(const std::string& path, TStringList& list) = 0;
    // Sets every name=value line of `list` on the item.
    virtual void SetProperties(const std::string& path, const TStringList& list) = 0;
    // The repository content of a file; an empty revision means the newest.
    virtual void GetFileContent(const std::string& path, const std::string& revision,
                                std::string& content) = 0;
};

// The value of one property of `path`; empty when unset or unreadable.
std::string GetPropertyValue(TVersionControl& vc, const std::string& path, const std::string& name);
// Sets one property of `path`; an empty value sets the property to empty.
void SetPropertyValue(TVersionControl& vc, const std::string& path, const std::string& name,
                      const std::string& value);

}  // namespace brimlow
