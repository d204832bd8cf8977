/*
 * Gives tests a real svn repository with two working copies, helpers that run svn and read or
 * write files, and a private trash folder for the whole test program. The sandbox does its work in
 * its constructor: it creates the repository, commits a first file from one copy, then checks out
 * the other. Its files lie below a temporary folder that is deleted with the object, and a failing
 * command run through RunSvnOk becomes an exception carrying svn's error text.
 */
#include "support/svnsandbox.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "base/processrunner.h"

namespace fs = std::filesystem;

namespace brimlow::test {

namespace {

// Tests never fill the trash of whoever runs them: the trash of the local
// deletion lies in a folder of this test run, for brimlow-cli started by a test
// too, and goes with it.
struct TTestTrash {
    // As a global object this sets XDG_DATA_HOME before the tests run, and child processes inherit
    // it.
    TTestTrash() {
        std::string pattern = (fs::temp_directory_path() / "brimlow-data-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            Root = pattern;
            ::setenv("XDG_DATA_HOME", Root.c_str(), 1);
        }
    }
    ~TTestTrash() {
        std::error_code ignored;
        fs::remove_all(Root, ignored);
    }
    std::string Root;
};
const TTestTrash TestTrash;

}  // namespace

TTempDir::TTempDir(const std::string& parent) {
    fs::path folder = parent.empty() ? fs::temp_directory_path() : fs::path(parent);
    std::string pattern = (folder / "brimlow-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    Root = pattern;
}

TTempDir::~TTempDir() {
    std::error_code ignored;
    // Deleting the content needs the owner's rights on the folder, which a test may have taken
    // away. Only the folder itself gets them back, not the folders inside it.
    fs::permissions(Root, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(Root, ignored);
}

std::string RunSvnOk(const std::string& dir, const std::vector<std::string>& args) {
    std::string errors;
    TProcessTextEvent collect = [&errors](std::string_view text, bool&, bool&, std::string&) {
        errors.append(text);
    };
    TProcessResult run =
        RunProcess({.WorkDir = dir, .Args = args, .Program = "svn", .OnPrompt = collect});
    if (run.ExitStatus != 0) {
        std::string command;
        for (const std::string& arg : args) {
            command += " " + arg;
        }
        throw std::runtime_error("svn" + command + " failed: " + errors);
    }
    return run.Output;
}

void WriteFile(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

TSvnSandbox::TSvnSandbox() {
    std::string repo = Dir.Path() + "/repo";
    RunSvnOk(Dir.Path(), {"--version", "--quiet"});
    RunProcess(Dir.Path(), {"create", repo}, nullptr, nullptr, "svnadmin");
    RepoUrl = "file://" + repo;
    Local = Dir.Path() + "/local";
    Other = Dir.Path() + "/other";
    // Other commits the readme as revision 1 before Local is checked out, so Local starts with the
    // file and has nothing to update.
    RunSvnOk(Dir.Path(), {"checkout", "-q", RepoUrl, Other});
    Write(Other, "readme.txt", "read me\n");
    CommitAll(Other, "first");
    RunSvnOk(Dir.Path(), {"checkout", "-q", RepoUrl, Local});
}

void TSvnSandbox::Write(const std::string& wc, const std::string& rel, const std::string& content) {
    WriteFile(wc + "/" + rel, content);
}

std::string TSvnSandbox::Svn(const std::string& wc, const std::vector<std::string> args) {
    return RunSvnOk(wc, args);
}

void TSvnSandbox::CommitAll(const std::string& wc, const std::string& message) {
    // --force lets svn walk the already versioned folder and pick up what is new in it. A file
    // merely deleted from disk is not scheduled for deletion by this.
    Svn(wc, {"add", "-q", "--force", "--depth", "infinity", "."});
    Svn(wc, {"commit", "-q", "-m", message});
}

std::string WriteScript(const std::string& dir, const std::string& name, const std::string& body) {
    std::string path = dir + "/" + name;
    WriteFile(path, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
    return path;
}

}  // namespace brimlow::test
