// Test fixtures around real svn: a temporary folder with a repository and two
// working copies (the second plays the other user who commits incoming changes),
// and fake svn scripts for what the real client cannot produce.
#pragma once

#include <string>
#include <vector>

namespace brimlow::test {

// A fresh temporary folder, removed with the object.
class TTempDir {
public:
    // Made in the system's temporary folder, or in `parent` when given.
    explicit TTempDir(const std::string& parent = {});
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    const std::string& Path() const { return Root; }

private:
    std::string Root;
};

// Runs `args` with real svn in `dir`; throws with svn's error text on a non-zero exit.
std::string RunSvnOk(const std::string& dir, const std::vector<std::string>& args);

void WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);

class TSvnSandbox {
public:
    // Creates repository "repo" with one committed file "readme.txt" and checks
    // it out twice: Local (the user's copy) and Other.
    TSvnSandbox();

    std::string Local;
    std::string Other;
    std::string RepoUrl;

    // Writes a file below a working copy (folders made as needed).
    void Write(const std::string& wc, const std::string& rel, const std::string& content);
    std::string Svn(const std::string& wc, const std::vector<std::string> args);
    // Adds everything new in `wc` and commits it.
    void CommitAll(const std::string& wc, const std::string& message = "change");
    void Update(const std::string& wc) { Svn(wc, {"update", "-q"}); }
    const std::string& Temp() const { return Dir.Path(); }

private:
    TTempDir Dir;
};

// Writes an executable shell script `name` into `dir` and returns its path.
std::string WriteScript(const std::string& dir, const std::string& name, const std::string& body);

}  // namespace brimlow::test
