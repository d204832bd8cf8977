/*
 * Splits an escaped repository URL into project folder, line and sub-path, and builds URLs for
 * other lines from those pieces. LocateLine scans the path from the left and the first standard
 * folder it can read wins; LineCandidates turns a typed word into URLs through LineUrl, which
 * swaps kind and name and lets LinePath put the path together. Only Name is held decoded, so it is
 * escaped again on the way into a URL, while the other path fields are already escaped and are
 * joined as they are.
 */
#include "svn/repositoryline.h"

namespace brimlow {

namespace {

constexpr std::string_view TrunkFolder = "trunk";
constexpr std::string_view BranchesFolder = "branches";
constexpr std::string_view TagsFolder = "tags";

std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        std::size_t end = path.find('/');
        std::string_view part = path.substr(0, end);
        if (!part.empty()) {
            parts.push_back(part);
        }
        // Without the npos case, end + 1 would wrap to 0 and the last part would be read forever.
        path = end == std::string_view::npos ? std::string_view() : path.substr(end + 1);
    }
    return parts;
}

std::string JoinPath(const std::vector<std::string_view>& parts, std::size_t from, std::size_t to) {
    std::string joined;
    for (std::size_t i = from; i < to && i < parts.size(); ++i) {
        // The separator depends on what is joined so far, which works because SplitPath drops
        // empty parts.
        joined.append(joined.empty() ? "" : "/").append(parts[i]);
    }
    return joined;
}

std::string_view TrimSlashes(std::string_view text) {
    while (text.starts_with('/')) {
        text.remove_prefix(1);
    }
    while (text.ends_with('/')) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsUrlSafe(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-._~/@").find(c) != std::string_view::npos;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// Other would fall through to the branches folder, so callers handle that kind before they ask.
std::string_view FolderOf(TLineKind kind) {
    return kind == TLineKind::Trunk ? TrunkFolder
           : kind == TLineKind::Tag ? TagsFolder
                                    : BranchesFolder;
}

// The standard line that starts at part `at`, if any; trunk takes no name.
bool ReadLineAt(const std::vector<std::string_view>& parts, std::size_t at, TRepositoryLine& line) {
    if (parts[at] == TrunkFolder) {
        line.Kind = TLineKind::Trunk;
        line.SubPath = JoinPath(parts, at + 1, parts.size());
    } else if ((parts[at] == BranchesFolder || parts[at] == TagsFolder) && at + 1 < parts.size()) {
        line.Kind = parts[at] == TagsFolder ? TLineKind::Tag : TLineKind::Branch;
        line.Name = DecodeUrlPath(parts[at + 1]);
        line.SubPath = JoinPath(parts, at + 2, parts.size());
    } else {
        return false;
    }
    line.ProjectFolder = JoinPath(parts, 0, at);
    return true;
}

}  // namespace

std::string EscapeUrlPath(std::string_view path) {
    static const char* hex = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(path.size());
    for (char c : path) {
        if (IsUrlSafe(c)) {
            escaped += c;
        } else {
            // Where char is signed, a byte above 0x7F would be negative and index outside hex; as
            // unsigned, 0xE9 gives "%E9".
            auto byte = static_cast<unsigned char>(c);
            escaped.append({'%', hex[byte >> 4], hex[byte & 0xF]});
        }
    }
    return escaped;
}

std::string DecodeUrlPath(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie within the text and be valid, otherwise the '%' is copied alone and
        // the next character is read afresh: "%41" becomes "A", while "%4" and "%zz" stay.
        int high = text[i] == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low >= 0) {
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

std::string TRepositoryLine::Text() const {
    switch (Kind) {
        case TLineKind::Trunk:
            return std::string(TrunkFolder);
        case TLineKind::Branch:
        case TLineKind::Tag:
            return std::string(FolderOf(Kind)) + "/" + Name;
        case TLineKind::Other:
            break;
    }
    return "/" + DecodeUrlPath(RepositoryPath);
}

std::string TRepositoryLine::LinePath() const {
    if (Kind == TLineKind::Other) {
        return RepositoryPath;
    }
    std::string path = ProjectFolder.empty() ? "" : ProjectFolder + "/";
    path += FolderOf(Kind);
    return Kind == TLineKind::Trunk ? path : path + "/" + EscapeUrlPath(Name);
}

TRepositoryLine LocateLine(std::string_view url, std::string_view root) {
    TRepositoryLine line;
    root = TrimSlashes(root);
    // The character after root must be a slash, or a repository "repo2" would pass as a path
    // inside "repo".
    if (!url.starts_with(root) || (url.size() > root.size() && url[root.size()] != '/')) {
        return line;
    }
    line.RepositoryPath = TrimSlashes(url.substr(root.size()));
    // The parts are views into line.RepositoryPath, so that string must not change while the loop
    // runs.
    std::vector<std::string_view> parts = SplitPath(line.RepositoryPath);
    for (std::size_t at = 0; at < parts.size(); ++at) {
        if (ReadLineAt(parts, at, line)) {
            return line;
        }
    }
    line.ProjectFolder = line.RepositoryPath;
    return line;
}

std::string LineUrl(std::string_view root, const TRepositoryLine& line, TLineKind kind,
                    std::string_view name, bool withSubPath) {
    // The copy keeps ProjectFolder, so the new line lands beside the old one: from "proj/trunk",
    // branch "v2" gives "proj/branches/v2".
    TRepositoryLine target = line;
    target.Kind = kind;
    target.Name = name;
    std::string url = std::string(TrimSlashes(root)) + "/" + target.LinePath();
    // For Other, LinePath has already returned the copy's whole path, so nothing is left to
    // append.
    if (withSubPath && kind != TLineKind::Other && !line.SubPath.empty()) {
        url += "/" + line.SubPath;
    }
    return url;
}

std::vector<std::string> LineCandidates(std::string_view word, std::string_view root,
                                        const TRepositoryLine& line) {
    word = TrimSlashes(word);
    if (word.find("://") != std::string_view::npos) {
        return {std::string(word)};
    }
    // Comes before the test for Other, so root-relative words work from any copy. The path is
    // taken as unescaped text: a typed "%20" becomes "%2520".
    if (word.starts_with("^")) {
        std::string_view path = TrimSlashes(word.substr(1));
        return {std::string(TrimSlashes(root)) + (path.empty() ? "" : "/" + EscapeUrlPath(path))};
    }
    if (word.empty() || line.Kind == TLineKind::Other) {
        return {};
    }
    if (word == TrunkFolder) {
        return {LineUrl(root, line, TLineKind::Trunk, "", true)};
    }
    for (TLineKind kind : {TLineKind::Branch, TLineKind::Tag}) {
        std::string prefix = std::string(FolderOf(kind)) + "/";
        // The rest is the name, slashes included: "tags/a/b" gives "a/b". A lone "tags" lacks the
        // slash and is tried as a bare name below.
        if (word.starts_with(prefix) && word.size() > prefix.size()) {
            return {LineUrl(root, line, kind, word.substr(prefix.size()), true)};
        }
    }
    return {LineUrl(root, line, TLineKind::Branch, word, true),
            LineUrl(root, line, TLineKind::Tag, word, true)};
}

}  // namespace brimlow
