// Where "Remember" keeps a password: the desktop keyring, never a file of ours.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace brimlow {

class TPasswordVault {
public:
    virtual ~TPasswordVault() = default;
    // The stored password of `userName` at `server`; none when there is none or
    // the keyring cannot be reached.
    virtual std::optional<std::string> Read(const std::string& server,
                                            const std::string& userName) = 0;
    // False when the keyring cannot keep it.
    virtual bool Write(const std::string& server, const std::string& userName,
                       const std::string& password) = 0;
    virtual void Erase(const std::string& server, const std::string& userName) = 0;
};

// The desktop keyring (Secret Service) through QtKeychain, without its
// plain-text fallback. Without a D-Bus session nothing is read or kept.
std::unique_ptr<TPasswordVault> MakeKeyringVault();

}  // namespace brimlow
