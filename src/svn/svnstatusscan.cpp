// The status scan: tidy the working copy, read svn's status document and give
// every entry a state.
#include <unordered_set>

#include "svn/processrunner.h"
#include "svn/statusclassifier.h"
#include "svn/svndocuments.h"
#include "svn/svnversioncontrol.h"

namespace brimlow {

namespace {

bool EndsInSeparator(std::string_view path) {
    return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

// The part of `path` before its last separator; "" when it has none.
std::string_view ParentOf(std::string_view path) {
    std::size_t cut = path.find_last_of("/\\");
    return cut == std::string_view::npos ? std::string_view() : path.substr(0, cut);
}

// Turns the entries of a status document into records. Folders are marked after
// all entries are seen: svn may list a folder after the items inside it.
class TStatusReader {
public:
    TStatusReader(const std::string& projectPath, TFileStatusList& list)
        : Root(EndsInSeparator(projectPath) ? projectPath : projectPath + "/"),
          List(list),
          FirstNew(list.size()) {}

    void Add(const TStatusEntry& entry) {
        std::string fullPath = Root + entry.Path;
        std::string_view containing = ParentOf(fullPath);
        std::string folder(containing);
        std::string_view name = std::string_view(fullPath).substr(containing.size() + 1);
        bool isFolder = Folders.IsSubFolder(folder, name);
        Parents.insert(ParentOf(entry.Path));
        if (!Folders.FolderExists(folder)) {
            return;  // its folder is gone, so is the item
        }
        auto record = std::make_unique<TFileStatus>();
        record->State = ClassifyStatus(
            {entry.ReposItem, entry.WcItem, entry.ReposProps, entry.WcProps}, isFolder);
        record->Path = entry.Path;
        record->FullPath = std::move(fullPath);
        record->IsDirectory = isFolder;
        List.push_back(std::move(record));
    }

    void MarkParents() {
        for (std::size_t i = FirstNew; i < List.size(); ++i) {
            if (Parents.count(List[i]->Path) > 0) {
                List[i]->IsDirectory = true;
            }
        }
    }

private:
    struct THash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>()(text);
        }
    };
    std::string Root;
    TFileStatusList& List;
    std::size_t FirstNew;
    TFolderCache Folders;
    // Views into the document's entries, which outlive the reader.
    std::unordered_set<std::string_view, THash, std::equal_to<>> Parents;
};

// Reads `output` into `status`; false with the reader's message in `error`.
bool LoadStatus(const std::string& output, TSvnStatus& status, std::string& error) {
    try {
        status.LoadFromStream(output);
        return true;
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
}

std::size_t CountEntries(const TSvnStatus& status) {
    std::size_t count = 0;
    for (const auto& statusList : status.Lists) {
        count += statusList->Count();
    }
    return count;
}

}  // namespace

bool TSVNVersionControl::GetStatus(TFileStatusList& list) {
    try {
        return ScanStatus(list);
    } catch (const EProcessCancelled&) {
        LogLine(CancelledMessage);
        return false;
    } catch (...) {
        return false;
    }
}

bool TSVNVersionControl::ScanStatus(TFileStatusList& list) {
    std::string output;
    try {
        LogLine("Svn cleaning up");
        RunSvn(TSvnArgs("cleanup"), false, output);
        LogLine("Svn getting status list");
        RunSvn(TSvnArgs("st --depth=infinity -uv --xml"), true, output);
    } catch (const EProcessError& error) {
        LogLine("Svn: Error while recieveing the list");
        LogLine(error.what());
        return false;
    }
    TSvnStatus status;
    if (!ReadStatusOrLocal(output, status)) {
        return false;
    }
    std::size_t count = CountEntries(status);
    LogLine("Svn list read, parsing. Items found " + std::to_string(count));
    if (count == 0) {
        // A working copy always lists at least its root: svn printed an empty
        // document because the folder is not a working copy.
        LogErrorOutput();
        LogLine("Svn: status list is empty. Probably specified directory is incorrect");
        return false;
    }
    TStatusReader reader(ProjectPath, list);
    for (const auto& statusList : status.Lists) {
        for (const auto& entry : statusList->Entries) {
            reader.Add(*entry);
        }
    }
    reader.MarkParents();
    status.Lists.clear();
    LogLine("Svn reading list. done");
    return true;
}

bool TSVNVersionControl::ReadStatusOrLocal(std::string& output, TSvnStatus& status) {
    std::string error = "no output";
    if (!output.empty()) {
        LogLine("Svn status list recieved. Reading...");
        LogLine("Svn reading list");
        if (LoadStatus(output, status, error)) {
            return true;
        }
    }
    // Without the repository, svn prints a truncated document: the user still
    // gets to see the local changes, and is told why nothing incoming shows.
    std::string remoteErrors = ErrorOutput;
    if (ReadLocalStatus(status)) {
        ErrorOutput = remoteErrors;
        LogErrorOutput();
        LogLine("Svn: repository not reachable, showing local changes only");
        return true;
    }
    ErrorOutput = remoteErrors;
    LogErrorOutput();
    LogLine(output.empty() ? "Svn: status list is empty. Probably specified directory is incorrect"
                           : "Error while reading list: " + error);
    return false;
}

bool TSVNVersionControl::ReadLocalStatus(TSvnStatus& status) {
    std::string local;
    std::string error;
    try {
        RunSvn(TSvnArgs("st --depth=infinity -v --xml"), true, local);
    } catch (const EProcessError&) {
        return false;
    }
    status.Lists.clear();
    return !local.empty() && LoadStatus(local, status, error) && CountEntries(status) > 0;
}

}  // namespace brimlow
