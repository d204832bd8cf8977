/*
 * Builds a working copy whose items differ from the repository in many ways, along with the state
 * expected for each path. Two users share a base; then one commits changes and the other edits
 * Local without committing. Which steps touch a file decides its state: "remote.txt" changes only
 * in Other, "localmod.txt" only in Local, and "both.txt" in both, which makes it a conflict. Local
 * is not updated after the incoming commit, so those changes stay outstanding.
 */
#include "support/scenarios.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace brimlow::test {

namespace {

using S = TFileState;

// Files that must exist on both sides before they diverge belong here. "newfile.txt", "clash.txt",
// "unv.txt" and "added.txt" are left out on purpose, because their states depend on being absent
// from the base.
void CommitBase(TSvnSandbox& box) {
    for (const char* name :
         {"remote.txt", "both.txt", "localmod.txt", "propsr.txt", "propsl.txt", "propsb.txt",
          "gone.txt", "missing.txt", "sched-del.txt", "sub/inner.txt", "dir-rm/x.txt"}) {
        box.Write(box.Other, name, std::string(name) + "\n");
    }
    for (const std::string& name : AwkwardNames()) {
        box.Write(box.Other, name, "odd\n");
    }
    box.CommitAll(box.Other, "base");
    box.Update(box.Local);
}

// The other user's changes, committed after Local was updated.
void CommitIncoming(TSvnSandbox& box) {
    box.Write(box.Other, "remote.txt", "changed remotely\n");
    box.Write(box.Other, "both.txt", "changed remotely\n");
    box.Write(box.Other, "sub/inner.txt", "changed remotely\n");
    // Only properties change on these files, never their text. "propsb.txt" also gets "blue" in
    // ChangeLocally, which makes it the property conflict, while "propsr.txt" stays a purely
    // remote change.
    box.Svn(box.Other, {"propset", "-q", "color", "red", "propsr.txt", "propsb.txt"});
    box.Svn(box.Other, {"rm", "-q", "gone.txt"});
    box.Write(box.Other, "newfile.txt", "new\n");
    box.Write(box.Other, "newdir/n1.txt", "new\n");
    // Added here while Local gets an unversioned file of the same name, so the two collide without
    // a common base.
    box.Write(box.Other, "clash.txt", "theirs\n");
    box.CommitAll(box.Other, "incoming");
}

void ChangeLocally(TSvnSandbox& box) {
    box.Write(box.Local, "both.txt", "changed locally\n");
    box.Write(box.Local, "localmod.txt", "changed locally\n");
    for (const std::string& name : AwkwardNames()) {
        box.Write(box.Local, name, "changed locally\n");
    }
    box.Svn(box.Local, {"propset", "-q", "color", "blue", "propsl.txt", "propsb.txt"});
    // Stays unversioned, whereas "added.txt" is scheduled with svn add; both are expected as
    // fsAddedLocally.
    box.Write(box.Local, "unv.txt", "mine\n");
    box.Write(box.Local, "clash.txt", "mine\n");
    box.Write(box.Local, "added.txt", "mine\n");
    box.Svn(box.Local, {"add", "-q", "added.txt"});
    box.Svn(box.Local, {"rm", "-q", "sched-del.txt"});
    // These two vanish without svn being told, unlike "sched-del.txt", yet all three are expected
    // as fsDeletedLocally.
    fs::remove(box.Local + "/missing.txt");
    fs::remove_all(box.Local + "/dir-rm");
}

std::string Repeat(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

}  // namespace

const std::vector<std::string>& AwkwardNames() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<std::string> names = {
        " ",
        " lead.txt",
        "trail.txt ",
        "a b.txt",
        "-dash.txt",
        "a@2x.png",
        "&<>\"'.txt",
        "\xC3\xA9 \xC3\xBC \xE6\x97\xA5\xE6\x9C\xAC.txt",
        // 5 + 102 two-byte letters + 4 = 213 bytes
        "long-" + Repeat("\xC3\xA4", 102) + ".txt",
    };
    return names;
}

// The order of the steps matters. CommitBase ends by updating Local, which would pull in the
// incoming changes if they were committed earlier, and ChangeLocally needs the base files in place
// for its propset and rm.
std::map<std::string, TExpectedItem> BuildEveryStateScenario(TSvnSandbox& box) {
    CommitBase(box);
    CommitIncoming(box);
    ChangeLocally(box);
    std::map<std::string, TExpectedItem> expected = {
        {".", {S::fsNoChanges, true}},
        {"readme.txt", {S::fsNoChanges, false}},
        {"remote.txt", {S::fsChangedRemotely, false}},
        {"both.txt", {S::fsConflict, false}},
        {"localmod.txt", {S::fsChangedLocally, false}},
        {"propsr.txt", {S::fsPropsChangedRemotely, false}},
        {"propsl.txt", {S::fsPropsChangedLocally, false}},
        {"propsb.txt", {S::fsPropsConflict, false}},
        {"newfile.txt", {S::fsAddedRemotely, false}},
        {"newdir", {S::fsAddedRemotely, true}},
        {"clash.txt", {S::fsConflict, false}},
        {"unv.txt", {S::fsAddedLocally, false}},
        {"added.txt", {S::fsAddedLocally, false}},
        {"gone.txt", {S::fsRemovedRemotely, false}},
        {"missing.txt", {S::fsDeletedLocally, false}},
        {"dir-rm", {S::fsDeletedLocally, true}},
        {"sched-del.txt", {S::fsDeletedLocally, false}},
        // a folder whose content changed remotely is not itself changed
        {"sub", {S::fsNoChanges, true}},
        {"sub/inner.txt", {S::fsChangedRemotely, false}},
    };
    // These names are in the base and edited only in Local, so a name added to AwkwardNames()
    // needs no entry of its own above.
    for (const std::string& name : AwkwardNames()) {
        expected[name] = {S::fsChangedLocally, false};
    }
    return expected;
}

}  // namespace brimlow::test
