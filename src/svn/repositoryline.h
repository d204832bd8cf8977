// Where a working copy stands in its repository: on trunk, on a branch or a tag
// of the standard layout (trunk, branches and tags at the repository root or
// below a project folder), or on some other path; and the URLs of the lines a
// user names. Pure functions on URLs: nothing here runs svn.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brimlow {

enum class TLineKind : std::uint8_t { Trunk, Branch, Tag, Other };

struct TRepositoryLine {
    TLineKind Kind = TLineKind::Other;
    std::string Name;  // the branch or tag name; empty for trunk and other paths
    // The escaped repository path that holds trunk, branches and tags ("" at the
    // root, "proj" below a project folder); for other paths, the copy's own path.
    std::string ProjectFolder;
    std::string SubPath;         // escaped, the copy's folder below the line ("" or "src/lib")
    std::string RepositoryPath;  // escaped, the copy's whole path, without a leading "/"

    // "trunk", "branches/NAME", "tags/NAME", or "/" and the decoded path in the
    // repository when the layout is not the standard one.
    std::string Text() const;
    // The line's path below the repository root (escaped): "proj/branches/NAME".
    std::string LinePath() const;
};

// The line of the copy at `url` in the repository at `root`, both as svn prints
// them (escaped). A url outside root reads as the other path "".
TRepositoryLine LocateLine(std::string_view url, std::string_view root);

// `path` escaped for appending to a URL: "/" stays a separator and "@" stays as
// it is (the argument builder protects it from peg-revision parsing, which svn
// applies after unescaping); everything outside the unreserved set becomes %XX.
std::string EscapeUrlPath(std::string_view path);
// `text` with every %XX replaced by its byte; anything else stays.
std::string DecodeUrlPath(std::string_view text);

// The URL of line `kind` named `name` beside `line` (of its project folder),
// in the repository at `root`; `withSubPath` appends the copy's sub-path.
std::string LineUrl(std::string_view root, const TRepositoryLine& line, TLineKind kind,
                    std::string_view name, bool withSubPath);

// The URLs a user's word for a line may mean, most likely first: "trunk"; a
// bare name (a branch, else a tag); "branches/NAME" or "tags/NAME"; "^/path"
// below the root; or a URL ("scheme://..."). Lines of the standard layout keep
// the copy's sub-path. Empty when the word means nothing here: an empty word,
// or a bare name for a copy that is not on a standard line.
std::vector<std::string> LineCandidates(std::string_view word, std::string_view root,
                                        const TRepositoryLine& line);

}  // namespace brimlow
