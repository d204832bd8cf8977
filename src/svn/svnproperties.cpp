// Properties, file content and the working copy's own information.
#include <algorithm>
#include <array>

#include "svn/repositoryline.h"
#include "svn/svndocuments.h"
#include "svn/svnversioncontrol.h"

namespace brimlow {

namespace {

constexpr std::array<const char*, 7> KnownProperties = {
    "svn:ignore",    "svn:keywords",  "svn:executable", "svn:eol-style",
    "svn:mime-type", "svn:externals", "svn:needs-lock",
};

}  // namespace

void TSVNVersionControl::GetKnownProperties(TStringList* list) {
    // A null list is accepted and ignored; otherwise the names are added to what the list is given
    // with.
    if (list == nullptr) {
        return;
    }
    for (const char* name : KnownProperties) {
        list->Add(name);
    }
}

// Gives false on an svn error, on no output and on a document without items; `list` is replaced
// only on success, so a failed read leaves the caller's values in place.
bool TSVNVersionControl::GetProperties(const std::string& path, TStringList& list) {
    std::string output;
    RunSvn(TSvnArgs("proplist --xml -v").Path(path, false), true, output);
    if (IsSvnError(ErrorOutput)) {
        NoteCommandFailure("Svn: the properties of " + path + " could not be read");
        return false;
    }
    if (output.empty()) {
        return false;
    }
    TSvnPropInfoXML document;
    document.LoadFromStream(output);
    if (document.Count() == 0) {
        return false;
    }
    // Only one path was asked for, so its properties are in the first item.
    list = document.Items(0).Properties;
    return true;
}

// Runs one propset per entry. A property absent from `list` stays on the item: taking it off needs
// RemoveProperty.
void TSVNVersionControl::SetProperties(const std::string& path, const TStringList& list) {
    std::string output;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        std::string name(list.Name(i));
        // The name is an operand too, so that no name is read as an option.
        TSvnArgs args("propset");
        args.Value(name, false).Value(list.Value(name)).Path(path, false);
        RunSvn(args, true, output);
        NoteCommandFailure("Svn: the property " + name + " of " + path + " was not set");
    }
}

void TSVNVersionControl::RemoveProperty(const std::string& path, const std::string& name) {
    std::string output;
    RunSvn(TSvnArgs("propdel").Value(name, false).Path(path, false), true, output);
    NoteCommandFailure("Svn: the property " + name + " of " + path + " was not removed");
}

// Does nothing unless ErrorOutput holds an svn error, so callers may call it straight after a run
// without checking first.
void TSVNVersionControl::NoteCommandFailure(const std::string& message) {
    if (IsSvnError(ErrorOutput)) {
        LogErrorOutput();
        FailWithErrorOutput(message);
    }
}

// Reads from the repository's URL of the item, so local edits do not show; when no URL is known,
// RepositoryTarget hands back the plain path. An empty revision means HEAD.
void TSVNVersionControl::GetFileContent(const std::string& path, const std::string& revision,
                                        std::string& content) {
    TSvnArgs args("cat -r");
    args.OptionValue(revision.empty() ? "HEAD" : revision, false)
        .Path(RepositoryTarget(path), false);
    RunSvn(args, false, content);
}

// Null when svn printed nothing or the document could not be read. A non-null result may still
// lack an entry, so callers check the field they need.
std::unique_ptr<TSvnInfo> TSVNVersionControl::GetSvnInfo() {
    std::string output;
    RunSvn(TSvnArgs("info --xml"), false, output);
    if (output.empty()) {
        return nullptr;
    }
    auto info = std::make_unique<TSvnInfo>();
    try {
        info->LoadFromStream(output);
    } catch (const std::exception&) {
        return nullptr;
    }
    return info;
}

std::string TSVNVersionControl::GetRepositoryURL(bool withSlash) {
    std::unique_ptr<TSvnInfo> info = GetSvnInfo();
    // A document without an entry (svn's answer outside a working copy) has no URL.
    if (!info || info->Entry.URL.empty()) {
        return {};
    }
    return withSlash ? info->Entry.URL + "/" : info->Entry.URL;
}

// Only the path is escaped, as svn prints its URL already escaped.
std::string TSVNVersionControl::RepositoryTarget(const std::string& path) {
    std::string url = GetRepositoryURL(true);
    return url.empty() ? path : url + EscapeUrlPath(path);
}

// Unlike RepositoryTarget this gives an empty string when the root is unknown, since a path
// counted from the repository's root is no working copy path.
std::string TSVNVersionControl::RepositoryRootTarget(const std::string& repositoryPath) {
    std::unique_ptr<TSvnInfo> info = GetSvnInfo();
    if (!info || info->Entry.Repository.Root.empty()) {
        return {};
    }
    std::string_view path = repositoryPath;
    // The slash is put back once below: "/trunk/a.txt" becomes "trunk/a.txt" and then root +
    // "/trunk/a.txt", without a doubled slash.
    while (path.starts_with('/')) {
        path.remove_prefix(1);
    }
    return info->Entry.Repository.Root + "/" + EscapeUrlPath(path);
}

bool TSVNVersionControl::GetPathInfo(const std::string& path, bool fromRepository,
                                     bool& isDirectory, std::uint32_t& revision) {
    // Reset first, so that every false return leaves a file at revision 0.
    isDirectory = false;
    revision = 0;
    std::string output;
    RunSvn(TSvnArgs("info --xml").Path(fromRepository ? RepositoryTarget(path) : path), false,
           output);
    TSvnInfo info;
    try {
        info.LoadFromStream(output);
    } catch (const ESvnXmlError&) {
        return false;
    }
    // For a path it does not know, svn prints a well-formed document without an
    // entry; its revision would read as 0.
    if (info.Entry.Kind == TEntryKind::ekNone) {
        return false;
    }
    // A negative revision is raised to 0 before the cast; -1 would otherwise turn into 4294967295.
    revision = static_cast<std::uint32_t>(std::max(info.Entry.Revision, 0));
    isDirectory = info.Entry.Kind == TEntryKind::ekDir;
    return true;
}

}  // namespace brimlow
