// Repositories behind real servers that want a sign-in, each started on a free
// port of 127.0.0.1 in a temporary folder and stopped with the object: svnserve
// with a password file, and Apache httpd with mod_dav_svn over HTTPS with a
// self-signed certificate made here. svn's own configuration (and its credential
// and certificate stores) lives in a folder of the fixture: HOME points there
// while the object lives.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/scopedenv.h"
#include "support/svnsandbox.h"

namespace brimlow::test {

inline constexpr const char* ServerUser = "alice";
inline constexpr const char* ServerPassword = "Pw9xKq7-secret";
// A second user of svnserve's password file, for what two users share (locks).
inline constexpr const char* OtherUser = "bob";
inline constexpr const char* OtherPassword = "Bq4-other-secret";

class TProtectedServer {
public:
    virtual ~TProtectedServer();
    TProtectedServer(const TProtectedServer&) = delete;
    TProtectedServer& operator=(const TProtectedServer&) = delete;

    std::string RepoUrl;  // the repository, holding "readme.txt"
    std::string Server;   // scheme://127.0.0.1:port
    std::string Home;     // svn's configuration folder is Home + "/.subversion"
    const std::string& Temp() const { return Dir.Path(); }

    // Runs svn with the user's credentials on standard input (and the
    // certificate accepted for this run, over HTTPS); throws on failure.
    std::string SignedInSvn(const std::string& dir, std::vector<std::string> args) const;
    // The same with another user's credentials.
    std::string SignedInSvnAs(const std::string& user, const std::string& password,
                              const std::string& dir, std::vector<std::string> args) const;
    // Checks the repository out into Temp()/name, signed in; returns the folder.
    std::string CheckOut(const std::string& name) const;

protected:
    TProtectedServer();
    // Starts `argv` and waits until `port` takes connections.
    void Start(const std::vector<std::string>& argv, int port);
    std::vector<std::string> TrustOptions;  // what SignedInSvn adds for the certificate

private:
    TTempDir Dir;
    int Pid = -1;
    std::optional<TScopedEnv> HomeEnv;  // HOME while the object lives
};

class TSvnServeServer : public TProtectedServer {
public:
    // anon-access = none: every command needs a sign-in. Users ServerUser and
    // OtherUser.
    TSvnServeServer();
};

class TApacheServer : public TProtectedServer {
public:
    // Basic authentication over HTTPS; the certificate is issued for a name that
    // is not 127.0.0.1 by an issuer svn does not know.
    TApacheServer();
    static bool Available();
};

// A free TCP port of 127.0.0.1.
int FreePort();

// Writes a script named svn into `dir` that appends every argument it gets to
// `logFile` (one a line), then runs the real svn with them; returns its path.
std::string WriteRecordingSvn(const std::string& dir, const std::string& logFile);

}  // namespace brimlow::test
