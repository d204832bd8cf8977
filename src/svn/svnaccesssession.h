// What the program has learnt about access to repositories while it runs: the
// credentials given per server, the server of each working copy, and the
// certificate failures the user accepted for this session. Memory only: nothing
// here is ever written anywhere.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace brimlow {

struct TSvnCredentials {
    std::string UserName;
    std::string Password;
};

class TSvnAccessSession {
public:
    // The one session of this process; every back end shares it.
    static TSvnAccessSession& Instance();

    std::optional<TSvnCredentials> Credentials(const std::string& server) const;
    void SetCredentials(const std::string& server, const TSvnCredentials& credentials);
    void ForgetCredentials(const std::string& server);

    // The server a working copy signed in to, so later commands in it give the
    // credentials at once; empty when unknown.
    std::string ServerOf(const std::string& projectPath) const;
    void SetServerOf(const std::string& projectPath, const std::string& server);

    // Certificate failures accepted for `server` until the program ends.
    std::vector<std::string> TrustedFailures(const std::string& server) const;
    void TrustFailures(const std::string& server, const std::vector<std::string>& failures);

    // Forgets everything, as a restart does.
    void Clear();

private:
    mutable std::mutex Guard;
    std::map<std::string, TSvnCredentials> CredentialsByServer;
    std::map<std::string, std::string> ServerByProject;
    std::map<std::string, std::vector<std::string>> TrustedByServer;
};

}  // namespace brimlow
