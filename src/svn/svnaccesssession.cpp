/*
 * Keeps three maps behind one mutex, which each method except Instance locks for its whole body.
 * The mutex isn't recursive, so a method that calls another while holding it would deadlock. Going
 * from a working copy to its credentials takes two calls, ServerOf and then Credentials, and
 * another thread may change the maps in between.
 */
#include "svn/svnaccesssession.h"

namespace brimlow {

TSvnAccessSession& TSvnAccessSession::Instance() {
    static TSvnAccessSession session;
    return session;
}

std::optional<TSvnCredentials> TSvnAccessSession::Credentials(const std::string& server) const {
    std::lock_guard lock(Guard);
    auto found = CredentialsByServer.find(server);
    if (found == CredentialsByServer.end()) {
        return std::nullopt;
    }
    // Returned as a copy, since another thread may replace or erase the entry once the lock is
    // released.
    return found->second;
}

void TSvnAccessSession::SetCredentials(const std::string& server,
                                       const TSvnCredentials& credentials) {
    std::lock_guard lock(Guard);
    CredentialsByServer[server] = credentials;
}

// The working copy's link to the server stays, so ServerOf still answers while Credentials gives
// nullopt.
void TSvnAccessSession::ForgetCredentials(const std::string& server) {
    std::lock_guard lock(Guard);
    CredentialsByServer.erase(server);
}

std::string TSvnAccessSession::ServerOf(const std::string& projectPath) const {
    std::lock_guard lock(Guard);
    auto found = ServerByProject.find(projectPath);
    return found == ServerByProject.end() ? std::string() : found->second;
}

void TSvnAccessSession::SetServerOf(const std::string& projectPath, const std::string& server) {
    std::lock_guard lock(Guard);
    ServerByProject[projectPath] = server;
}

std::vector<std::string> TSvnAccessSession::TrustedFailures(const std::string& server) const {
    std::lock_guard lock(Guard);
    auto found = TrustedByServer.find(server);
    return found == TrustedByServer.end() ? std::vector<std::string>() : found->second;
}

void TSvnAccessSession::TrustFailures(const std::string& server,
                                      const std::vector<std::string>& failures) {
    std::lock_guard lock(Guard);
    // Replaces the earlier list instead of adding to it.
    TrustedByServer[server] = failures;
}

void TSvnAccessSession::Clear() {
    std::lock_guard lock(Guard);
    CredentialsByServer.clear();
    ServerByProject.clear();
    TrustedByServer.clear();
}

}  // namespace brimlow
