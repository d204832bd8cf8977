// Whole-project operations: the update of a working copy and the checkout of a
// new one.
#include <array>
#include <filesystem>
#include <string_view>

#include "base/linebreaks.h"
#include "base/processrunner.h"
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
    {"E180001", "There is no repository at this address."},
    {"E170000", "There is no repository at this address."},
    {"E160013", "There is no such folder in the repository."},
    {"E125002", "This is not a repository address."},
    {"E000111", "The repository server could not be reached."},
    {"E670002", "The repository server could not be reached."},
    {"E170013", "The repository server could not be reached."},
}};

std::string CheckoutFailureText(const std::string& url, const std::string& errors) {
    std::string meaning = "svn could not check it out.";
    for (const TCheckoutFailure& failure : CheckoutFailures) {
        if (errors.find(failure.Code) != std::string::npos) {
            meaning = failure.Meaning;
            break;
        }
    }
    return "The checkout of " + url + " failed. " + meaning + "\n\n" +
           StripTrailingLineBreaks(errors);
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
    LogLine("Svn updating project");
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
        LogLine("Svn: the update left conflicts for you to settle");
    }
    if (ExitStatus != 0 || IsSvnError(ErrorOutput)) {
        FailWithErrorOutput("Svn: the update failed");
        return false;
    }
    return true;
}

TCheckoutResult TSVNVersionControl::Refuse(TCheckoutOutcome outcome, const std::string& message) {
    LogLine("Svn: " + message);
    Outcome.Fail(message);
    return {outcome, message};
}

TCheckoutResult TSVNVersionControl::Checkout(const std::string& url, const std::string& folder) {
    const fs::path target = fs::absolute(folder).lexically_normal();
    TCheckoutFolder before(target);
    if (before.HoldsFiles()) {
        return Refuse(TCheckoutOutcome::coFolderNotEmpty,
                      "The folder " + target.string() +
                          " already holds files. Choose an empty folder or a new one.");
    }
    SetProjectPath(before.ExistingParent().string());
    LogLine("Svn checking out " + url);
    int items = 0;
    auto countItems = [this, &items](std::string_view piece) {
        for (char c : piece) {
            items += c == '\n' ? 1 : 0;
        }
        if (Callback) {
            Callback->Progress(std::to_string(items) + " items received", -1);
        }
        return true;
    };
    try {
        ReadSvn(TSvnArgs("checkout --non-interactive").Path(url).Path(target.string()), countItems,
                true);
    } catch (const EProcessCancelled&) {
        before.Restore();
        NoteCancelled();
        return {TCheckoutOutcome::coCancelled, "The checkout was cancelled."};
    } catch (const EProcessError& error) {
        before.Restore();
        return Refuse(TCheckoutOutcome::coFailed,
                      "The checkout failed: " + std::string(error.what()));
    }
    if (ExitStatus != 0) {
        before.Restore();
        LogErrorOutput();
        TCheckoutResult result{TCheckoutOutcome::coFailed, CheckoutFailureText(url, ErrorOutput)};
        FailWithErrorOutput(result.Message);
        return result;
    }
    return {TCheckoutOutcome::coDone, {}};
}

}  // namespace brimlow
