#include "base/processrunner.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "base/environment.h"

extern char** environ;

namespace brimlow {

namespace {

std::mutex DebugSinkGuard;
TProcessDebugSink DebugSink;

bool HasDebugSink() {
    std::lock_guard lock(DebugSinkGuard);
    return static_cast<bool>(DebugSink);
}

struct TPipe {
    TOwnedFd Read;
    TOwnedFd Write;
    TPipe() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            throw EProcessError(
                FillText(TrNoop("Cannot create a pipe: %1"), {std::strerror(errno)}));
        }
        Read = TOwnedFd(fds[0]);
        Write = TOwnedFd(fds[1]);
    }
};

// Whether `name` is an installed locale whose character set is UTF-8. A name
// that only says UTF-8 (de_DE.UTF-8 where it is not installed) leaves svn in the
// "C" locale.
bool InstalledUtf8Locale(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    locale_t locale = ::newlocale(LC_CTYPE_MASK, name.c_str(), locale_t(0));
    if (locale == locale_t(0)) {
        return false;
    }
    std::string_view codeset = ::nl_langinfo_l(CODESET, locale);
    bool utf8 = codeset == "UTF-8";
    ::freelocale(locale);
    return utf8;
}

// The parent's environment, with LC_ALL=C.UTF-8 when its own locale is not a
// usable UTF-8 one: under a plain "C" locale svn refuses non-ASCII file names.
std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> env;
    bool utf8 = LocaleIsUtf8(EnvText("LC_ALL"), EnvText("LC_CTYPE"), EnvText("LANG"));
    for (char** entry = environ; entry && *entry; ++entry) {
        if (utf8 || std::strncmp(*entry, "LC_ALL=", 7) != 0) {
            env.emplace_back(*entry);
        }
    }
    if (!utf8) {
        env.emplace_back("LC_ALL=C.UTF-8");
    }
    return env;
}

std::vector<char*> CStrings(std::vector<std::string>& texts) {
    std::vector<char*> result;
    result.reserve(texts.size() + 1);
    for (std::string& text : texts) {
        result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
}

class TSpawnSetup {
public:
    TSpawnSetup(const TPipe& in, const TPipe& out, const TPipe& err, const std::string& workDir) {
        posix_spawn_file_actions_init(&Actions);
        posix_spawn_file_actions_adddup2(&Actions, in.Read.Fd, STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&Actions, out.Write.Fd, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&Actions, err.Write.Fd, STDERR_FILENO);
        if (!workDir.empty()) {
            posix_spawn_file_actions_addchdir_np(&Actions, workDir.c_str());
        }
        posix_spawnattr_init(&Attributes);
        sigset_t noSignals;
        sigset_t defaults;
        sigemptyset(&noSignals);
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        posix_spawnattr_setsigmask(&Attributes, &noSignals);
        posix_spawnattr_setsigdefault(&Attributes, &defaults);
        posix_spawnattr_setflags(
            &Attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~TSpawnSetup() {
        posix_spawn_file_actions_destroy(&Actions);
        posix_spawnattr_destroy(&Attributes);
    }
    TSpawnSetup(const TSpawnSetup&) = delete;
    TSpawnSetup& operator=(const TSpawnSetup&) = delete;

    posix_spawn_file_actions_t Actions;
    posix_spawnattr_t Attributes;
};

void CheckWorkDir(const std::string& workDir) {
    struct stat info {};
    if (!workDir.empty() && (::stat(workDir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))) {
        throw EProcessError(
            FillText(TrNoop("Cannot run the program in \"%1\": no such folder"), {workDir}));
    }
}

pid_t Spawn(const std::string& program, const std::vector<std::string>& args,
            const std::string& workDir, const TPipe& in, const TPipe& out, const TPipe& err) {
    CheckWorkDir(workDir);
    std::vector<std::string> argvTexts;
    argvTexts.reserve(args.size() + 1);
    argvTexts.push_back(program);
    argvTexts.insert(argvTexts.end(), args.begin(), args.end());
    std::vector<std::string> envTexts = ChildEnvironment();
    std::vector<char*> argv = CStrings(argvTexts);
    std::vector<char*> envp = CStrings(envTexts);
    TSpawnSetup setup(in, out, err, workDir);
    pid_t pid = -1;
    int rc = ::posix_spawnp(&pid, program.c_str(), &setup.Actions, &setup.Attributes, argv.data(),
                            envp.data());
    if (rc != 0) {
        throw EProcessError(
            FillText(TrNoop("Cannot run \"%1\": %2"), {program, std::strerror(rc)}));
    }
    return pid;
}

// Writes a reply to the child's standard input. A child that has already closed
// it must not take this process down with SIGPIPE.
void WriteReply(int fd, std::string_view reply) {
    sigset_t pipeSignal;
    sigset_t previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    ssize_t written = ::write(fd, reply.data(), reply.size());
    if (written < 0 && errno == EPIPE) {
        timespec zero{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &zero);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

// The output pipe holds this much, so a child writing while the runner gathers
// output (see PollPass) does not block. When the kernel refuses, output is read
// as it comes.
constexpr int OutputPipeSize = 1 << 20;
// How long output may gather in the pipe before it is read.
constexpr int GatherMilliseconds = 40;
// Output is handed on in pieces of at most this size: a reader that does not
// keep the output then needs no more memory than this, however much gathered.
constexpr std::size_t PieceBytes = 256 << 10;

// Bytes waiting in a pipe right now.
int Available(int fd) {
    int count = 0;
    if (::ioctl(fd, FIONREAD, &count) != 0) {
        return 0;
    }
    return count;
}

// Reads at most `count` bytes (at least one is asked for) into `into`, which
// holds that many. Returns the number read; 0 means end of file.
std::size_t ReadInto(int fd, char* into, std::size_t count) {
    ssize_t got;
    do {
        got = ::read(fd, into, std::max<std::size_t>(count, 1));
    } while (got < 0 && errno == EINTR);
    return static_cast<std::size_t>(std::max<ssize_t>(got, 0));
}

// Reads at most `count` bytes and appends them to `buffer`, which grows by
// doubling from 1024 bytes. Returns the number read; 0 means end of file.
std::size_t ReadAppending(int fd, std::string& buffer, std::size_t count) {
    count = std::max<std::size_t>(count, 1);
    std::size_t used = buffer.size();
    if (buffer.capacity() < used + count) {
        std::size_t capacity = std::max<std::size_t>(buffer.capacity(), 1024);
        while (capacity < used + count) {
            capacity *= 2;
        }
        buffer.reserve(capacity);
    }
    buffer.resize(used + count);
    std::size_t got = ReadInto(fd, buffer.data() + used, count);
    buffer.resize(used + got);
    return got;
}

class TChild {
public:
    TChild(pid_t pid) : PidFd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))), Pid(pid) {}
    ~TChild() {
        PidFd.Close();
        if (!Reaped) {
            Stop();
        }
    }
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;

    TOwnedFd PidFd;  // negative without pidfd_open

    // True once the child has ended (reaps it).
    bool Ended() {
        if (!Reaped) {
            Reaped = ::waitpid(Pid, &Status, WNOHANG) == Pid;
        }
        return Reaped;
    }
    int Wait() {
        while (!Reaped && ::waitpid(Pid, &Status, 0) < 0 && errno == EINTR) {
        }
        Reaped = true;
        return WIFSIGNALED(Status) ? 128 + WTERMSIG(Status) : WEXITSTATUS(Status);
    }
    // Ends a child that is still running, with whatever it started (it leads its
    // own process group): SIGTERM, then SIGKILL after 3 seconds.
    void Stop() {
        ::kill(-Pid, SIGTERM);
        for (int i = 0; i < 30 && !Ended(); ++i) {
            ::usleep(100000);
        }
        if (!Ended()) {
            ::kill(-Pid, SIGKILL);
            Wait();
        }
    }

private:
    pid_t Pid;
    int Status = 0;
    bool Reaped = false;
};

struct TRunState {
    TPipe& In;
    TPipe& Out;
    TPipe& Err;
    const TProcessTextEvent& OnOutput;
    const TProcessTextEvent& OnPrompt;
    const TCancelToken* Cancel;
    bool KeepOutput;
    std::string Output;  // all of standard output when kept
    // The latest piece of it when not; PieceBytes, not filled beforehand, so
    // a short output touches only what it fills.
    std::unique_ptr<char[]> Piece;
    std::string ErrPiece;
    bool CanGather;  // the output pipe holds OutputPipeSize
    bool Abort = false;
    bool Gather = false;  // the last read found the output pipe far from full
};

void CallHandler(const TProcessTextEvent& handler, std::string_view text, TRunState& state,
                 bool writeReply) {
    if (!handler) {
        return;
    }
    bool answered = false;
    std::string reply;
    handler(text, state.Abort, answered, reply);
    if (writeReply && answered && !reply.empty() && state.In.Write.Fd >= 0) {
        WriteReply(state.In.Write.Fd, reply);
    }
}

// Reads one piece of standard output of at most `count` bytes, which wait in
// the pipe; 0 at end of file.
std::size_t ReadOutputPiece(TRunState& state, std::size_t count) {
    count = std::min(count, PieceBytes);
    std::string_view piece;
    if (state.KeepOutput) {
        std::size_t before = state.Output.size();
        std::size_t got = ReadAppending(state.Out.Read.Fd, state.Output, count);
        piece = std::string_view(state.Output).substr(before, got);
    } else {
        if (!state.Piece) {
            state.Piece.reset(new char[PieceBytes]);
        }
        piece = {state.Piece.get(), ReadInto(state.Out.Read.Fd, state.Piece.get(), count)};
    }
    if (!piece.empty()) {
        CallHandler(state.OnOutput, piece, state, false);
    }
    return piece.size();
}

// Reads what waits in standard output now, piece by piece; false at end of
// file. The pipe is asked once how much waits: reads of no more than that
// never block.
bool ReadOutput(TRunState& state) {
    const std::size_t waiting = static_cast<std::size_t>(Available(state.Out.Read.Fd));
    std::size_t total = 0;
    std::size_t got = 0;
    do {
        got = ReadOutputPiece(state, waiting - total);
        total += got;
    } while (got > 0 && total < waiting && !state.Abort);
    state.Gather =
        state.CanGather && total > 0 && total < static_cast<std::size_t>(OutputPipeSize / 2);
    return total > 0;
}

// Reads one piece of standard error for the prompt handler; false at end of file.
bool ReadError(TRunState& state) {
    state.ErrPiece.clear();
    std::size_t waiting = static_cast<std::size_t>(Available(state.Err.Read.Fd));
    if (ReadAppending(state.Err.Read.Fd, state.ErrPiece, waiting) == 0) {
        return false;
    }
    CallHandler(state.OnPrompt, state.ErrPiece, state, true);
    return true;
}

// One wait for readiness and the reads it allows. Returns false when the loop ends.
bool PollPass(TRunState& state, TChild& child) {
    int cancelFd = state.Cancel ? state.Cancel->Fd() : -1;
    if (state.Gather) {
        // svn writes its documents an entry at a time: reading every write costs
        // more than the write itself. Let output gather unless the child ends or
        // the run is cancelled.
        pollfd endFds[2] = {{child.PidFd.Fd, POLLIN, 0}, {cancelFd, POLLIN, 0}};
        ::poll(endFds, 2, GatherMilliseconds);
    }
    pollfd fds[4] = {{state.Out.Read.Fd, POLLIN, 0},
                     {state.Err.Read.Fd, POLLIN, 0},
                     {child.PidFd.Fd, POLLIN, 0},
                     {cancelFd, POLLIN, 0}};
    int timeout = child.PidFd.Fd < 0 ? 50 : -1;  // without a process handle, look now and then
    if (::poll(fds, 4, timeout) < 0 && errno != EINTR) {
        return false;
    }
    if (state.Cancel && state.Cancel->Cancelled()) {
        state.Abort = true;
        return false;
    }
    if (fds[1].revents != 0 && !ReadError(state)) {
        state.Err.Read.Close();
    }
    if (fds[0].revents != 0 && !ReadOutput(state)) {
        state.Out.Read.Close();
    }
    // Pipes closed early do not end the wait: the child may still be running.
    return !state.Abort && !child.Ended();
}

// After the child has ended: read what it left in the output pipe.
void DrainOutput(TRunState& state) {
    while (state.Out.Read.Fd >= 0 && Available(state.Out.Read.Fd) > 0 && ReadOutput(state)) {
    }
}

}  // namespace

void SetProcessDebugSink(TProcessDebugSink sink) {
    std::lock_guard lock(DebugSinkGuard);
    DebugSink = std::move(sink);
}

TCancelToken::TCancelToken() : EventFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

TCancelToken::~TCancelToken() = default;

void TCancelToken::Cancel() noexcept {
    Flag.store(true);
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(EventFd.Fd, &one, sizeof one);
}

bool LocaleIsUtf8(std::string_view lcAll, std::string_view lcCtype, std::string_view lang) {
    std::string_view effective = !lcAll.empty() ? lcAll : !lcCtype.empty() ? lcCtype : lang;
    return InstalledUtf8Locale(std::string(effective));
}

TProcessResult RunProcess(const TProcessRun& run) {
    if (run.Cancel && run.Cancel->Cancelled()) {
        throw EProcessCancelled();
    }
    TPipe in, out, err;
    bool canGather = ::fcntl(out.Read.Fd, F_SETPIPE_SZ, OutputPipeSize) >= OutputPipeSize;
    TChild child(Spawn(run.Program, run.Args, run.WorkDir, in, out, err));
    in.Read.Close();
    out.Write.Close();
    err.Write.Close();
    if (run.Input) {
        WriteReply(in.Write.Fd, *run.Input);
        in.Write.Close();
    }
    TRunState state{.In = in,
                    .Out = out,
                    .Err = err,
                    .OnOutput = run.OnOutput,
                    .OnPrompt = run.OnPrompt,
                    .Cancel = run.Cancel,
                    .KeepOutput = run.KeepOutput || HasDebugSink(),
                    .CanGather = canGather};
    while (PollPass(state, child)) {
    }
    if (!state.Abort) {
        DrainOutput(state);
    }
    in.Write.Close();
    if (state.Abort && !child.Ended()) {
        child.Stop();
    }
    TProcessResult result;
    result.ExitStatus = child.Wait();
    if (run.Cancel && run.Cancel->Cancelled()) {
        throw EProcessCancelled();
    }
    std::lock_guard lock(DebugSinkGuard);
    if (DebugSink) {
        DebugSink(state.Output);
    }
    if (run.KeepOutput) {
        result.Output = std::move(state.Output);
    }
    return result;
}

std::string RunProcess(const std::string& workDir, const std::vector<std::string>& args,
                       const TProcessTextEvent& onOutput, const TProcessTextEvent& onPrompt,
                       const std::string& program) {
    return RunProcess({.WorkDir = workDir,
                       .Args = args,
                       .Program = program,
                       .OnOutput = onOutput,
                       .OnPrompt = onPrompt})
        .Output;
}

}  // namespace brimlow
