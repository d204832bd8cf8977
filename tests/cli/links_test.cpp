// A versioned folder replaced by a symbolic link to a folder outside the
// working copy: both lists' "Do It!" leave everything outside alone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "runcli.h"
#include "support/svnsandbox.h"

namespace fs = std::filesystem;

namespace brimlow {
namespace {

using test::RunBrimlowCli;
using test::TSvnSandbox;
using ::testing::HasSubstr;

// Every entry below `root` with its kind and content (a link's target).
std::map<std::string, std::string> Listing(const std::string& root) {
    std::map<std::string, std::string> listing;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string name = fs::relative(entry.path(), root).string();
        // The link test has to come first: is_directory follows links, so a link to a folder would
        // otherwise be listed as a plain folder.
        if (entry.is_symlink()) {
            listing[name] = "link " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            listing[name] = "folder";
        } else {
            listing[name] = "file " + test::ReadFile(entry.path().string());
        }
    }
    return listing;
}

TEST(CliLinks, AFolderReplacedByALinkLeadsNoCommandOutside) {
    TSvnSandbox box;
    box.Write(box.Other, "vendor/a.txt", "base\n");
    box.Write(box.Other, "vendor/b.txt", "base\n");
    box.CommitAll(box.Other, "vendor files");
    box.Update(box.Local);
    const std::string outside = box.Temp() + "/ext-vendor";
    // a.txt and b.txt share their names with versioned files, so a command that followed the link
    // would find them; extra.txt exists only outside.
    test::WriteFile(outside + "/a.txt", "outside a\n");
    test::WriteFile(outside + "/b.txt", "outside b\n");
    test::WriteFile(outside + "/extra.txt", "outside extra\n");
    fs::remove_all(box.Local + "/vendor");
    fs::create_symlink("../ext-vendor", box.Local + "/vendor");
    // The incoming commit changes a.txt, adds c.txt and deletes b.txt. Followed through the link,
    // these would overwrite, create and remove files outside.
    box.Write(box.Other, "vendor/a.txt", "theirs\n");
    box.Write(box.Other, "vendor/c.txt", "theirs\n");
    box.Svn(box.Other, {"rm", "-q", "vendor/b.txt"});
    box.CommitAll(box.Other, "incoming");
    const std::string head = box.Svn(box.Temp(), {"info", "--show-item", "revision", box.RepoUrl});
    const auto before = Listing(outside);

    std::string errors;
    // The exit status is not checked; the error text of both runs is gathered for the checks
    // below.
    for (const char* side : {"remote", "local"}) {
        test::TCliRun run =
            RunBrimlowCli(box.Temp(), {"apply", "--yes", "--side", side, box.Local});
        errors += run.Err;
    }
    EXPECT_EQ(Listing(outside), before) << errors;
    EXPECT_TRUE(fs::is_symlink(box.Local + "/vendor"));
    EXPECT_THAT(errors, HasSubstr("\"vendor\" is a symbolic link"));
    // An unchanged head shows that the local side committed nothing, neither the outside files nor
    // a deletion of vendor.
    EXPECT_EQ(box.Svn(box.Temp(), {"info", "--show-item", "revision", box.RepoUrl}), head);
}

}  // namespace
}  // namespace brimlow
