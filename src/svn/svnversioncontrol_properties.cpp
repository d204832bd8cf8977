// Properties, file content and the working copy's own information.
#include <algorithm>
#include <array>
#include <filesystem>
#include <map>

#include "base/markedtext.h"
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

// The names are added to whatever the list already holds, and a null list is simply ignored.
void TSVNVersionControl::GetKnownProperties(TStringList* list) {
    if (list == nullptr) {
        return;
    }
    for (const char* name : KnownProperties) {
        list->Add(name);
    }
}

// A false result has two causes: svn reported an error, which is noted as a failure, or the output
// held no target, which is not noted. `list` is replaced as a whole, and only on success.
bool TSVNVersionControl::GetProperties(const std::string& path, TStringList& list) {
    std::string output;
    RunSvn(TSvnArgs("proplist --xml -v").Path(path, false), true, output);
    if (IsSvnError(ErrorOutput)) {
        NoteCommandFailure(FillText(TrNoop("Svn: the properties of %1 could not be read"), {path}));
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
    // The command names one path without descending, so the first item is the one asked for.
    list = document.Items(0).Properties;
    return true;
}

// Each property takes its own svn run, and a failed one is noted without stopping the rest.
// Properties missing from `list` stay on the path; deleting one takes RemoveProperty.
void TSVNVersionControl::SetProperties(const std::string& path, const TStringList& list) {
    std::string output;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        std::string name(list.Name(i));
        // The name is an operand too, so that no name is read as an option.
        TSvnArgs args("propset");
        args.Value(name, false).Value(list.Value(name)).Path(path, false);
        RunSvn(args, true, output);
        NoteCommandFailure(
            FillText(TrNoop("Svn: the property %1 of %2 was not set"), {name, path}));
    }
}

void TSVNVersionControl::RemoveProperty(const std::string& path, const std::string& name) {
    std::string output;
    RunSvn(TSvnArgs("propdel").Value(name, false).Path(path, false), true, output);
    NoteCommandFailure(
        FillText(TrNoop("Svn: the property %1 of %2 was not removed"), {name, path}));
}

// Judges the last command by ErrorOutput, so it has to be called before another svn run. Callers
// need no check of their own: without an svn error it does nothing.
void TSVNVersionControl::NoteCommandFailure(const std::string& message) {
    if (IsSvnError(ErrorOutput)) {
        LogErrorOutput();
        FailWithErrorOutput(message);
    }
}

namespace {

// svn's own error lines of a failed command, or a plain word when it printed none.
std::string SvnReason(const std::string& errorOutput) {
    std::string reason;
    std::size_t start = 0;
    while (start < errorOutput.size()) {
        // The last line may lack a line break: find then gives npos, which is cut to the size. For
        // "a\nb" the ends are 1 and 3, and the next start, 4, ends the loop.
        std::size_t end = std::min(errorOutput.find('\n', start), errorOutput.size());
        std::string_view line(errorOutput.data() + start, end - start);
        if (IsSvnDiagnosticLine(line)) {
            reason.append(reason.empty() ? "" : "\n").append(line);
        }
        start = end + 1;
    }
    return reason.empty() ? TrNoop("svn ended without saying why") : reason;
}

// The project folder as an absolute path without a trailing separator.
std::string AbsoluteFolder(const std::string& folder) {
    std::string path = std::filesystem::absolute(folder).lexically_normal().string();
    // Normalizing "/work/proj/." leaves "/work/proj/", whose slash would spoil the comparisons in
    // RelativeTo. The size check keeps the root folder "/" from becoming empty.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// `path` (absolute, as svn prints it) relative to `base`: "." for `base` itself.
std::string RelativeTo(const std::string& path, const std::string& base) {
    if (path == base) {
        return ".";
    }
    // The separator belongs to the prefix, so that with base "/work/proj" the path
    // "/work/proj/src" gives "src" while "/work/proj2" does not match and comes back unchanged.
    // For the root, adding another slash would give "//", which matches nothing.
    const std::string prefix = base == "/" ? base : base + "/";
    return path.starts_with(prefix) ? path.substr(prefix.size()) : path;
}

}  // namespace

// Joins two svn listings: info names the versioned folders, propget gives the masks of those that
// have some. Failures are reported through `reason` alone, not through Outcome.
bool TSVNVersionControl::ReadIgnoreFolders(const std::string& folder,
                                           std::vector<TIgnoreFolder>& folders,
                                           std::string& reason) {
    std::string listing, values;
    RunSvn(TSvnArgs("info --xml --depth infinity").Path(folder, false), false, listing);
    if (IsSvnError(ErrorOutput)) {
        reason = SvnReason(ErrorOutput);
        return false;
    }
    // propget names the folders by absolute paths; given an absolute target, by
    // paths that start with it.
    const std::string base = AbsoluteFolder(ProjectPath);
    TSvnArgs propget("propget --xml --depth infinity");
    // "." becomes the base itself, so that the name svn returns equals `base` and RelativeTo turns
    // it back into "."; "src" becomes the base followed by "/src".
    propget.Value(IgnoreMasksProperty, false)
        .Path(folder == "." ? base : base + "/" + folder, false);
    RunSvn(propget, false, values);
    if (IsSvnError(ErrorOutput)) {
        reason = SvnReason(ErrorOutput);
        return false;
    }
    try {
        TSvnPropInfoXML masks;
        masks.LoadFromStream(values);
        std::map<std::string, std::string> byPath;
        for (const auto& target : masks.Files) {
            // The keys take the relative form of the info listing, because the lookup below
            // matches them as text.
            byPath[RelativeTo(target->FileName, base)] =
                target->Properties.Value(IgnoreMasksProperty);
        }
        // Both documents are parsed before the first folder is appended, so an XML error leaves
        // `folders` as it was.
        for (std::string& path : ReadVersionedFolders(listing)) {
            // A folder without the property gets an empty value from the map and is still listed.
            // The lookup has to come before `path` is moved from.
            std::string value = byPath[path];
            folders.push_back({std::move(path), std::move(value)});
        }
    } catch (const ESvnXmlError& error) {
        reason = FillText(TrNoop("svn's listing could not be read: %1"), {error.what()});
        return false;
    }
    return true;
}

// Replaces the whole property value, so masks to be kept must be part of `value`. A non-zero exit
// status counts as failure even when svn printed no error line; `reason` then gets SvnReason's
// plain wording.
bool TSVNVersionControl::SetIgnoreValue(const std::string& path, const std::string& value,
                                        std::string& reason) {
    std::string output;
    TSvnArgs args("propset");
    args.Value(IgnoreMasksProperty, false).Value(value).Path(path, false);
    RunSvn(args, true, output);
    if (IsSvnError(ErrorOutput) || ExitStatus != 0) {
        reason = SvnReason(ErrorOutput);
        return false;
    }
    return true;
}

void TSVNVersionControl::GetFileContent(const std::string& path, const std::string& revision,
                                        std::string& content) {
    TSvnArgs args("cat -r");
    // RepositoryTarget runs an svn info of its own, so it finishes before the cat starts, and
    // ErrorOutput afterwards belongs to the cat.
    args.OptionValue(revision.empty() ? "HEAD" : revision, false)
        .Path(RepositoryTarget(path), false);
    RunSvn(args, false, content);
}

// Starts svn anew on each call. Null means no output or an unreadable document; a non-null result
// may still lack an entry, so callers check the field they need.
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

// Without a known repository URL the path is returned as it came, unescaped, and svn then takes it
// as a local one.
std::string TSVNVersionControl::RepositoryTarget(const std::string& path) {
    std::string url = GetRepositoryURL(true);
    return url.empty() ? path : url + EscapeUrlPath(path);
}

// `repositoryPath` counts from the repository's root, not from the project's URL: "/trunk/a" and
// "trunk/a" both give the root followed by "/trunk/a". Unlike RepositoryTarget, this returns an
// empty string when the root is unknown.
std::string TSVNVersionControl::RepositoryRootTarget(const std::string& repositoryPath) {
    std::unique_ptr<TSvnInfo> info = GetSvnInfo();
    if (!info || info->Entry.Repository.Root.empty()) {
        return {};
    }
    std::string_view path = repositoryPath;
    while (path.starts_with('/')) {
        path.remove_prefix(1);
    }
    return info->Entry.Repository.Root + "/" + EscapeUrlPath(path);
}

bool TSVNVersionControl::GetPathInfo(const std::string& path, bool fromRepository,
                                     bool& isDirectory, std::uint32_t& revision) {
    // Both results are set first, so they hold defined values on the false returns too.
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
