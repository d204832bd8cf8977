/*
 * Drives the two working copies of a sandbox into real svn conflicts. Each Make function commits a
 * base from Other and updates Local to it, then commits a different change from Other, edits Local
 * without committing, and updates with postponing. The local edit has to be pending when that last
 * update runs, or svn would just take the incoming change.
 */
#include "support/conflictfixture.h"

#include <algorithm>

#include "base/processrunner.h"

namespace brimlow::test {

namespace {

std::string Lines(const std::string& prefix, std::initializer_list<int> changed, int onlyHere) {
    std::string text;
    for (int line = 1; line <= 15; ++line) {
        bool conflicting = std::find(changed.begin(), changed.end(), line) != changed.end();
        text += conflicting || line == onlyHere ? prefix + std::to_string(line) + "\n"
                                                : std::to_string(line) + "\n";
    }
    return text;
}

// The user's update, which leaves every conflict in place.
void UpdatePostponing(TSvnSandbox& box) {
    RunProcess(box.Local, {"update", "--accept", "postpone"}, nullptr, nullptr, "svn");
}

}  // namespace

std::string TThreeBlocks::Base() {
    return Lines("", {}, 0);
}
std::string TThreeBlocks::Mine() {
    return Lines("mine ", {2, 7, 12}, 4);
}
std::string TThreeBlocks::Theirs() {
    return Lines("theirs ", {2, 7, 12}, 10);
}

void MakeTextConflict(TSvnSandbox& box, const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        box.Write(box.Other, file, TThreeBlocks::Base());
    }
    box.CommitAll(box.Other, "base");
    box.Update(box.Local);
    for (const std::string& file : files) {
        box.Write(box.Other, file, TThreeBlocks::Theirs());
        box.Write(box.Local, file, TThreeBlocks::Mine());
    }
    box.CommitAll(box.Other, "theirs");
    UpdatePostponing(box);
}

void MakePropertyConflict(TSvnSandbox& box, const std::string& file) {
    box.Write(box.Other, file, "text\n");
    box.CommitAll(box.Other, "base");
    box.Svn(box.Other, {"propset", "-q", "color", "base", "--", file});
    box.CommitAll(box.Other, "base color");
    box.Update(box.Local);
    box.Svn(box.Other, {"propset", "-q", "color", "red", "--", file});
    box.CommitAll(box.Other, "theirs");
    // Both sides start from "base" and must set different values, since svn merges equal property
    // changes without a conflict.
    box.Svn(box.Local, {"propset", "-q", "color", "blue", "--", file});
    UpdatePostponing(box);
}

void MakeTreeConflict(TSvnSandbox& box, const std::string& file) {
    box.Write(box.Other, file, "base\n");
    box.CommitAll(box.Other, "base");
    box.Update(box.Local);
    box.Svn(box.Other, {"rm", "-q", "--", file});
    box.CommitAll(box.Other, "theirs");
    // The edit is what makes the conflict: an unmodified file would simply be deleted by the
    // update.
    box.Write(box.Local, file, "mine\n");
    UpdatePostponing(box);
}

}  // namespace brimlow::test
