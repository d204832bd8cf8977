/*
 * Runs svnserve or Apache httpd as a child process in front of a fresh repository and signs svn in
 * to it. The base constructor makes the folder, HOME and the repository; a derived constructor
 * then writes the server's configuration, picks a port, sets RepoUrl, calls Start and commits a
 * first file through the server. Each signed-in svn run passes through SignedInSvnAs, which adds
 * the credentials and the certificate options. The base destructor stops the server before the
 * members, and with them the folder, go.
 */
#include "support/svnservers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "base/processrunner.h"
#include "support/waituntil.h"

namespace brimlow::test {

namespace {

// Runs a program to its end; throws with its error output when it fails.
std::string RunTool(const std::string& dir, const std::vector<std::string>& args,
                    const std::string& program, const std::string* input = nullptr) {
    std::string errors;
    TProcessTextEvent collect = [&errors](std::string_view text, bool&, bool&, std::string&) {
        errors.append(text);
    };
    // Stays empty without input, which keeps "no input given" apart from an empty text. The view
    // points into the caller's string.
    std::optional<std::string_view> given;
    if (input != nullptr) {
        given = *input;
    }
    auto [output, status] = RunProcess(
        {.WorkDir = dir, .Args = args, .Program = program, .OnPrompt = collect, .Input = given});
    if (status != 0) {
        throw std::runtime_error(program + " failed: " + errors);
    }
    return output;
}

// Tells whether something listens on the port. On loopback a port without a listener refuses at
// once, so this suits polling; a failed socket call also counts as not connected.
bool Connects(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// Start uses execv, which does not search PATH, so it needs a full path such as
// "/usr/bin/svnserve". The first folder holding an executable of that name wins.
std::string ProgramPath(const std::string& name) {
    for (const char* folder : {"/usr/bin", "/usr/sbin", "/bin", "/sbin"}) {
        std::string path = std::string(folder) + "/" + name;
        if (::access(path.c_str(), X_OK) == 0) {
            return path;
        }
    }
    return name;
}

}  // namespace

// Binding with port 0, left by the zeroed address, makes the kernel choose a free port, and
// getsockname reads it back. The socket is closed before returning so that the server can bind the
// port itself.
int FreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

TProtectedServer::TProtectedServer() {
    Home = Dir.Path() + "/home";
    std::filesystem::create_directories(Home);
    // HOME belongs to the whole process, so every svn started while the object lives uses this
    // folder. Fixtures that overlap must end in reverse order for the earlier value to come back.
    HomeEnv.emplace("HOME", Home);
    RunTool(Dir.Path(), {"create", "repo"}, "svnadmin");
}

TProtectedServer::~TProtectedServer() {
    // Pid is -1 when no server was started, and kill with -1 would signal every process it may
    // reach. Waiting for the exit makes sure the server is gone before its folder is removed.
    if (Pid > 0) {
        ::kill(Pid, SIGTERM);
        int status = 0;
        ::waitpid(Pid, &status, 0);
    }
}

void TProtectedServer::Start(const std::vector<std::string>& argv, int port) {
    std::vector<char*> pointers;
    // execv wants writable char pointers, so they point into this copy, which must not change
    // afterwards. The list has to end with a null pointer.
    std::vector<std::string> texts = argv;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    std::string logFile = Temp() + "/server.log";
    Pid = ::fork();
    if (Pid == 0) {
        // The server never holds the test's output open, and ends with the test
        // even when the test itself is killed.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int none = ::open("/dev/null", O_RDONLY);
        ::dup2(none, STDIN_FILENO);
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        ::setsid();
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    // A program that could not be executed or quit early is noticed only here, when the port has
    // taken no connection within WaitUntil's default of 30 seconds. The exception leaves the
    // derived constructor, but the base is complete by then, so its destructor still ends the
    // child.
    if (!WaitUntil([port] { return Connects(port); })) {
        throw std::runtime_error("the server did not start: " + argv[0]);
    }
}

std::string TProtectedServer::SignedInSvn(const std::string& dir,
                                          std::vector<std::string> args) const {
    return SignedInSvnAs(ServerUser, ServerPassword, dir, std::move(args));
}

std::string TProtectedServer::SignedInSvnAs(const std::string& user, const std::string& password,
                                            const std::string& dir,
                                            std::vector<std::string> args) const {
    std::vector<std::string> all = {"--non-interactive", "--no-auth-cache", "--username", user,
                                    "--password-from-stdin"};
    all.insert(all.end(), TrustOptions.begin(), TrustOptions.end());
    // The options go behind the subcommand, so args must not be empty: {"commit", "-q"} becomes
    // commit, the options, then -q. The password travels on standard input, which svn accepts only
    // together with --non-interactive, and --no-auth-cache keeps it from being stored for later
    // runs.
    args.insert(args.begin() + 1, all.begin(), all.end());
    const std::string input = password + "\n";
    return RunTool(dir, args, "svn", &input);
}

std::string TProtectedServer::CheckOut(const std::string& name) const {
    std::string folder = Temp() + "/" + name;
    SignedInSvn(Temp(), {"checkout", "-q", RepoUrl, folder});
    return folder;
}

TSvnServeServer::TSvnServeServer() {
    std::string conf = Temp() + "/repo/conf/";
    WriteFile(conf + "svnserve.conf",
              "[general]\nanon-access = none\nauth-access = write\npassword-db = passwd\n"
              "realm = Brimlow test\n");
    WriteFile(conf + "passwd", std::string("[users]\n") + ServerUser + " = " + ServerPassword +
                                   "\n" + OtherUser + " = " + OtherPassword + "\n");
    int port = FreePort();
    Server = "svn://127.0.0.1:" + std::to_string(port);
    RepoUrl = Server + "/repo";
    // --foreground keeps svnserve in the forked process, so Pid is the server itself. With -r set
    // to Temp(), the URL path /repo leads to the folder Temp()/repo.
    Start({ProgramPath("svnserve"), "-d", "--foreground", "--listen-host", "127.0.0.1",
           "--listen-port", std::to_string(port), "-r", Temp()},
          port);
    // This needs RepoUrl and a running server. The working copy stays in Temp()/seed, so a test
    // should check out under another name.
    std::string wc = CheckOut("seed");
    WriteFile(wc + "/readme.txt", "hello\n");
    SignedInSvn(wc, {"add", "-q", "readme.txt"});
    SignedInSvn(wc, {"commit", "-q", "-m", "first"});
}

}  // namespace brimlow::test

namespace brimlow::test {

namespace {

// Module name and file name, loaded in this order: mod_dav has to come before mod_dav_svn, which
// uses its functions.
constexpr const char* ApacheModules[][2] = {
    {"mpm_event_module", "mod_mpm_event.so"},
    {"authn_core_module", "mod_authn_core.so"},
    {"authn_file_module", "mod_authn_file.so"},
    {"authz_core_module", "mod_authz_core.so"},
    {"authz_user_module", "mod_authz_user.so"},
    {"auth_basic_module", "mod_auth_basic.so"},
    {"ssl_module", "mod_ssl.so"},
    {"dav_module", "mod_dav.so"},
    {"dav_svn_module", "mod_dav_svn.so"},
};
constexpr const char* ApacheModuleFolder = "/usr/lib/apache2/modules/";

std::string ApacheConfig(const std::string& dir, int port) {
    std::string config = "ServerRoot \"" + dir + "\"\nListen 127.0.0.1:" + std::to_string(port) +
                         "\nPidFile \"" + dir + "/httpd.pid\"\nErrorLog \"" + dir +
                         "/error.log\"\nMutex file:" + dir + " default\nServerName 127.0.0.1\n";
    for (const auto& module : ApacheModules) {
        config +=
            std::string("LoadModule ") + module[0] + " " + ApacheModuleFolder + module[1] + "\n";
    }
    if (::geteuid() == 0) {
        // httpd refuses to serve as root; its workers run as nobody.
        config += "User nobody\nGroup nogroup\n";
    }
    // The location must match the path in RepoUrl, and valid-user makes every request to it need a
    // sign-in.
    config += "SSLEngine on\nSSLCertificateFile \"" + dir +
              "/cert.pem\"\nSSLCertificateKeyFile \"" + dir +
              "/key.pem\"\nSSLSessionCache none\n<Location /svn/repo>\n  DAV svn\n  SVNPath \"" +
              dir + "/repo\"\n  AuthType Basic\n  AuthName \"Brimlow test\"\n  AuthUserFile \"" +
              dir + "/htpasswd\"\n  Require valid-user\n</Location>\n";
    return config;
}

}  // namespace

// Can be asked before constructing the server. The constructor also runs openssl and htpasswd,
// which are not looked for here.
bool TApacheServer::Available() {
    return ::access("/usr/sbin/apache2", X_OK) == 0 &&
           ::access((std::string(ApacheModuleFolder) + "mod_dav_svn.so").c_str(), R_OK) == 0;
}

TApacheServer::TApacheServer() {
    const std::string& dir = Temp();
    // -nodes leaves the key unencrypted, so httpd starts without asking for a passphrase. The
    // certificate is its own issuer and names another host, which gives the two failures that
    // TrustOptions accepts below.
    RunTool(dir,
            {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "key.pem", "-out",
             "cert.pem", "-days", "2", "-subj", "/CN=brimlow-test.invalid"},
            "openssl");
    RunTool(dir, {"-bc", "htpasswd", ServerUser, ServerPassword}, "htpasswd");
    // The temporary folder is open to its owner alone. Workers running as nobody must be able to
    // pass through it and to write the repository.
    if (::geteuid() == 0) {
        ::chmod(dir.c_str(), 0755);
        RunTool(dir, {"-R", "nobody:nogroup", "repo"}, "chown");
    }
    int port = FreePort();
    WriteFile(dir + "/httpd.conf", ApacheConfig(dir, port));
    Server = "https://127.0.0.1:" + std::to_string(port);
    RepoUrl = Server + "/svn/repo";
    Start({ProgramPath("apache2"), "-f", dir + "/httpd.conf", "-DFOREGROUND"}, port);
    // Must be set before CheckOut, the first svn run over HTTPS. Start only opens a TCP connection
    // and checks no certificate.
    TrustOptions = {"--trust-server-cert-failures=unknown-ca,cn-mismatch"};
    std::string wc = CheckOut("seed");
    WriteFile(wc + "/readme.txt", "hello\n");
    SignedInSvn(wc, {"add", "-q", "readme.txt"});
    SignedInSvn(wc, {"commit", "-q", "-m", "first"});
}

// Running "svn status -q" appends the lines "status" and "-q"; later runs add to the same log. The
// full path from ProgramPath keeps the script, itself named svn, from finding itself through PATH,
// and exec hands svn's exit status straight to the caller. logFile stands in single quotes and so
// must not contain one.
std::string WriteRecordingSvn(const std::string& dir, const std::string& logFile) {
    return WriteScript(dir, "svn",
                       "for arg in \"$@\"; do printf '%s\\n' \"$arg\" >> '" + logFile +
                           "'; done\nexec " + ProgramPath("svn") + " \"$@\"\n");
}

}  // namespace brimlow::test
