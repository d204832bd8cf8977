/*
 * Turns QtKeychain's asynchronous jobs into blocking calls that read, write and delete passwords
 * in the desktop keyring. Each vault method first checks for a session bus, then sets up a job on
 * its stack and hands it to RunJob, which waits for the end in a local event loop. The vault holds
 * no state between calls.
 */
#include "ui/passwordvault.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace brimlow {

namespace {

const QString ServiceName = "Brimlow";

// User "ann" at server "host" gives "ann@host". Changing this form would leave passwords stored
// earlier unfound.
QString EntryKey(const std::string& server, const std::string& userName) {
    return QString::fromStdString(userName + "@" + server);
}

// Runs a keychain job to its end; true when it succeeded.
bool RunJob(QKeychain::Job& job) {
    // The job lives on the caller's stack, so it must not delete itself when finished.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // Other events of this thread are still handled while this waits, so the caller can be
    // re-entered.
    loop.exec();
    return job.error() == QKeychain::NoError;
}

class TKeyringVault : public TPasswordVault {
public:
    std::optional<std::string> Read(const std::string& server,
                                    const std::string& userName) override {
        if (!Reachable()) {
            return std::nullopt;
        }
        QKeychain::ReadPasswordJob job(ServiceName);
        job.setKey(EntryKey(server, userName));
        if (!RunJob(job)) {
            return std::nullopt;
        }
        return job.textData().toStdString();
    }
    bool Write(const std::string& server, const std::string& userName,
               const std::string& password) override {
        if (!Reachable()) {
            return false;
        }
        QKeychain::WritePasswordJob job(ServiceName);
        job.setKey(EntryKey(server, userName));
        job.setTextData(QString::fromStdString(password));
        return RunJob(job);
    }
    void Erase(const std::string& server, const std::string& userName) override {
        if (!Reachable()) {
            return;
        }
        QKeychain::DeletePasswordJob job(ServiceName);
        job.setKey(EntryKey(server, userName));
        // The result is dropped: a failed deletion goes unreported.
        RunJob(job);
    }

private:
    // Without a session bus the keyring library would try to start one.
    static bool Reachable() { return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"); }
};

}  // namespace

std::unique_ptr<TPasswordVault> MakeKeyringVault() {
    return std::make_unique<TKeyringVault>();
}

}  // namespace brimlow
