#include "support/layoutrepository.h"

#include "base/processrunner.h"

namespace brimlow::test {

const std::vector<TLayout>& Layouts() {
    static const std::vector<TLayout> layouts = {
        {"Standard",
         "trunk",
         "b1",
         "branches/b1",
         "v1",
         "tags/v1",
         "trunk",
         {"trunk", "branches", "tags"}},
        {"ProjectFolder",
         "proj/trunk",
         "b1",
         "proj/branches/b1",
         "v1",
         "proj/tags/v1",
         "trunk",
         {"proj", "proj/trunk", "proj/branches", "proj/tags"}},
        {"NonStandard",
         "main",
         "^/work/b1",
         "work/b1",
         "^/marks/v1",
         "marks/v1",
         "^/main",
         {"main", "work", "marks"}},
    };
    return layouts;
}

TLayoutRepository::TLayoutRepository(const TLayout& layout) : Layout(layout) {
    std::string repo = Dir.Path() + "/repo";
    RunProcess(Dir.Path(), {"create", repo}, nullptr, nullptr, "svnadmin");
    Root = "file://" + repo;
    std::vector<std::string> mkdir = {"mkdir", "-q", "-m", "layout"};
    for (const std::string& folder : layout.Folders) {
        // svn mkdir on URLs commits at once, so all folders arrive in a single revision and the
        // command needs its message.
        mkdir.push_back(Root + "/" + folder);
    }
    RunSvnOk(Dir.Path(), mkdir);
    Wc = CheckOut(layout.LinePath);
    CommitFile(Wc, "a.txt", "one\ntwo\nthree\n", "first");
    // A commit raises the revision of the committed items only. This brings the whole copy to one
    // revision, as svn merge expects by default.
    RunSvnOk(Wc, {"update", "-q"});
}

std::string TLayoutRepository::CheckOut(const std::string& linePath) {
    // The constructor takes "wc1", so a test's own first checkout is "wc2".
    std::string folder = Dir.Path() + "/wc" + std::to_string(++CheckOuts);
    RunSvnOk(Dir.Path(), {"checkout", "-q", Root + "/" + linePath, folder});
    return folder;
}

void TLayoutRepository::CommitFile(const std::string& wc, const std::string& rel,
                                   const std::string& content, const std::string& message) {
    WriteFile(wc + "/" + rel, content);
    // With --force, add accepts a file that is already versioned, so the same call serves new and
    // changed files; --parents adds unversioned folders above it.
    RunSvnOk(wc, {"add", "-q", "--force", "--parents", "--", rel});
    RunSvnOk(wc, {"commit", "-q", "-m", message});
}

}  // namespace brimlow::test
