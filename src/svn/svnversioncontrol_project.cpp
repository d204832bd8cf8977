// Whole-project operations: the update of a working copy and the checkout of a
// new one.
#include <array>
#include <filesystem>
#include <string_view>

#include "base/linebreaks.h"
#include "base/markedtext.h"
#include "base/processrunner.h"
#include "base/texttranslator.h"
#include "svn/svnversioncontrol.h"

namespace fs = std::filesystem;

namespace brimlow {

namespace {

constexpr std::string_view ConflictSummary = "Summary of conflicts";

// What a failed checkout's error codes mean to the user; svn's codes are the
// same in every language. The first row whose code svn printed wins: svn puts
// "unable to connect" (E170013) above the reason, which may be a missing
// repository as well as an unreachable server.
struct TCheckoutFailure {
    std::string_view Code;
    std::string_view Meaning;
};
constexpr std::array<TCheckoutFailure, 7> CheckoutFailures = {{
    {"E180001", TrNoop("There is no repository at this address.")},
    {"E170000", TrNoop("There is no repository at this address.")},
    {"E160013", TrNoop("There is no such folder in the repository.")},
    {"E125002", TrNoop("This is not a repository address.")},
    {"E000111", TrNoop("The repository server could not be reached.")},
    {"E670002", TrNoop("The repository server could not be reached.")},
    {"E170013", TrNoop("The repository server could not be reached.")},
}};

std::string CheckoutFailureText(const std::string& url, const std::string& errors) {
    std::string meaning = TrNoop("svn could not check it out.");
    for (const TCheckoutFailure& failure : CheckoutFailures) {
        if (errors.find(failure.Code) != std::string::npos) {
            meaning = failure.Meaning;
            break;
        }
    }
    return FillText(TranslateText(TrNoop("The checkout of %1 failed. %2\n\n%3")),
                    {url, TranslateText(meaning), StripTrailingLineBreaks(errors)});
}

// The folder of a checkout as it was before: what to remove again when the
// checkout does not succeed.
class TCheckoutFolder {
public:
    explicit TCheckoutFolder(const fs::path& folder) : Folder(folder) {
        std::error_code error;
        Existed = fs::exists(folder, error);
        fs::path missing = folder;
        while (!missing.parent_path().empty() && missing.parent_path() != missing &&
               !fs::exists(missing.parent_path(), error)) {
            missing = missing.parent_path();
        }
        Created = Existed ? fs::path() : missing;
        Parent = missing.parent_path();
    }
    bool Existed = false;
    bool HoldsFiles() const {
        std::error_code error;
        return Existed && (!fs::is_directory(Folder, error) || !fs::is_empty(Folder, error));
    }
    // The nearest folder that exists already.
    const fs::path& ExistingParent() const { return Parent; }
    // Removes what the checkout made: the folders it created, or the content
    // of the empty folder it was given.
    void Restore() const {
        std::error_code error;
        if (!Created.empty()) {
            fs::remove_all(Created, error);
            return;
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(Folder, error)) {
            fs::remove_all(entry.path(), error);
        }
    }

private:
    fs::path Folder;
    fs::path Created;
    fs::path Parent;
};

}  // namespace

bool TSVNVersionControl::UpdateProject() {
    LogLine(TrNoop("Svn updating project"));
    std::string output;
    try {
        RunSvn(TSvnArgs("update --non-interactive --accept postpone").Path(".", false), true,
               output);
    } catch (const EProcessCancelled&) {
        NoteCancelled();
        return false;
    } catch (const EProcessError& error) {
        LogLine(error.what());
        Outcome.Fail(error.what());
        return false;
    }
    LogErrorOutput();
    if (output.find(ConflictSummary) != std::string::npos) {
        LogLine(TrNoop("Svn: the update left conflicts for you to settle"));
    }
    if (ExitStatus != 0 || IsSvnError(ErrorOutput)) {
        FailWithErrorOutput(TrNoop("Svn: the update failed"));
        return false;
    }
    return true;
}

TCheckoutResult TSVNVersionControl::Refuse(TCheckoutOutcome outcome, const std::string& message) {
    LogLine("Svn: " + TranslateText(message));
    Outcome.Fail(message);
    return {outcome, message};
}

TCheckoutResult TSVNVersionControl::Checkout(const std::string& url, const std::string& folder) {
    const fs::path target = fs::absolute(folder).lexically_normal();
    TCheckoutFolder before(target);
    if (before.HoldsFiles()) {
        return Refuse(TCheckoutOutcome::coFolderNotEmpty,
                      FillText(TrNoop("The folder %1 already holds files. Choose an empty folder "
                                      "or a new one."),
                               {target.string()}));
    }
    SetProjectPath(before.ExistingParent().string());
    LogLine(FillText(TrNoop("Svn checking out %1"), {url}));
    int items = 0;
    auto countItems = [this, &items](std::string_view piece) {
        for (char c : piece) {
            items += c == '\n' ? 1 : 0;
        }
        if (Callback) {
            Callback->Progress(FillText(TrNoop("%1 items received"), {std::to_string(items)}), -1);
        }
        return true;
    };
    try {
        ReadSvn(TSvnArgs("checkout --non-interactive").Path(url).Path(target.string()), countItems,
                true);
    } catch (const EProcessCancelled&) {
        before.Restore();
        NoteCancelled();
        return {TCheckoutOutcome::coCancelled, TrNoop("The checkout was cancelled.")};
    } catch (const EProcessError& error) {
        before.Restore();
        return Refuse(TCheckoutOutcome::coFailed,
                      FillText(TrNoop("The checkout failed: %1"), {error.what()}));
    }
    if (ExitStatus != 0) {
        before.Restore();
        LogErrorOutput();
        TCheckoutResult result{TCheckoutOutcome::coFailed, CheckoutFailureText(url, ErrorOutput)};
        FailWithErrorOutput(result.Reason);
        return result;
    }
    return {TCheckoutOutcome::coDone, {}};
}

}  // namespace brimlow
