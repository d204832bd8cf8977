// A repository with lines of development for branch, switch and merge tests:
// one of three layouts, its first line holding "a.txt", checked out into Wc;
// Helper is a second checkout for commits made elsewhere.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "support/svnsandbox.h"

namespace brimlow::test {

// Where a layout keeps its lines, and how a user names them.
struct TLayout {
    std::string Label;       // for test names
    std::string LinePath;    // the copy's line below the root: "trunk", "proj/trunk", "main"
    std::string BranchWord;  // what the user types for the new branch
    std::string BranchPath;  // where it lands below the root
    std::string TagWord;     // the same for a tag
    std::string TagPath;
    std::string BackWord;              // the word that switches back to the first line
    std::vector<std::string> Folders;  // made before the first commit
};

// Test names and failure messages show the layout's label.
inline void PrintTo(const TLayout& layout, std::ostream* out) {
    *out << layout.Label;
}

// The standard layout at the root, below a project folder, and a non-standard one.
const std::vector<TLayout>& Layouts();

class TLayoutRepository {
public:
    explicit TLayoutRepository(const TLayout& layout);
    const TLayout Layout;
    std::string Root;  // the repository's URL
    std::string Wc;    // the user's copy of the first line
    // Checks `linePath` out into a fresh folder and returns it.
    std::string CheckOut(const std::string& linePath);
    // Writes `rel` in `wc` and commits everything new or changed there.
    void CommitFile(const std::string& wc, const std::string& rel, const std::string& content,
                    const std::string& message = "change");
    std::string Svn(const std::string& dir, const std::vector<std::string>& args) {
        return RunSvnOk(dir, args);
    }
    const std::string& Temp() const { return Dir.Path(); }

private:
    TTempDir Dir;
    int CheckOuts = 0;
};

}  // namespace brimlow::test
