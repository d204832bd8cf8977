/*
 * Exercises TSettingsIni against real files in a temporary folder: how lines are parsed, how a
 * write reaches the disk, and what is left when reading or writing fails. Many tests write through
 * one object and then look at the raw file or at a second object opened on the same path, so that
 * a value held only in memory cannot pass for a saved one. Later tests fork children, to kill a
 * writer, to run two at once, or to work without root's rights; those children signal or report to
 * the parent through pipes.
 */
#include "app/settingsini.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/atomicfile.h"
#include "support/svnsandbox.h"

namespace brimlow {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TTempDir;
using test::WriteFile;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// gtest builds a new fixture for each test, so a test starts with its own folder and an empty
// message stream. Objects made by Open share that stream, and a check on it sees the text of each
// object opened so far in the test.
class TSettingsIniTest : public ::testing::Test {
protected:
    // Each call makes a separate object that reads the path anew, which is how the tests see what
    // really reached the disk.
    TSettingsIni Open() { return TSettingsIni(Path, Messages); }
    // Names in the settings folder other than the settings file itself.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(Dir.Path())) {
            // Comparing whole paths works because the iterator builds its entries from the same
            // Dir.Path() that Path starts with.
            if (entry.path() != Path) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    TTempDir Dir;
    // Initialised from Dir, so Dir has to stay declared above it.
    std::string Path = Dir.Path() + "/brimlow.cfg";
    std::ostringstream Messages;
};

// Each line tries a parsing rule: blanks around key and value, a carriage return at the end,
// matched and mismatched quotes, a second '='. The last header differs from the first in case and
// inner blanks, yet its key belongs to the same section.
constexpr const char* RulesFile =
    "\xEF\xBB\xBF[Rules]\n"  // a byte order mark is not part of the first line
    "  Plain   =   value with blanks inside   \r\n"
    "Double=\"  padded  \"\n"
    "Single='quoted'\n"
    "Mixed=\"open'\n"
    "Empty=\n"
    "EmptyQuotes=\"\"\n"
    "Equals=a=b=c\n"
    "LonelyQuote=\"\n"
    "; Comment=not a value\n"
    "no equals sign here\n"
    "[other]\n"
    "Plain=other section\n"
    "[ rules ]\n"
    "Late=in a second section of the same name\n";

TEST_F(TSettingsIniTest, ReadsTextByTheFileRules) {
    WriteFile(Path, RulesFile);
    TSettingsIni settings = Open();
    // Quotes come off only as a matching pair: Double keeps its inner blanks, Mixed opens with one
    // kind and closes with the other and so keeps both, and a lone quote is no pair. The text
    // "(default)" tells a key that was not found from Empty, which is found and holds an empty
    // string.
    struct TCase {
        const char* Section;
        const char* Key;
        const char* Expected;
    } cases[] = {
        {"Rules", "Plain", "value with blanks inside"},
        {"RULES", "plain", "value with blanks inside"},
        {"rules", "DOUBLE", "  padded  "},
        {"Rules", "Single", "quoted"},
        {"Rules", "Mixed", "\"open'"},
        {"Rules", "Empty", ""},
        {"Rules", "EmptyQuotes", ""},
        {"Rules", "Equals", "a=b=c"},
        {"Rules", "LonelyQuote", "\""},
        {"Rules", "; Comment", "(default)"},
        {"Rules", "Comment", "(default)"},
        {"Rules", "no equals sign here", "(default)"},
        {"Rules", "Missing", "(default)"},
        {"Other", "PLAIN", "other section"},
        {"Rules", "Late", "in a second section of the same name"},
        {"Missing", "Plain", "(default)"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(settings.ReadString(c.Section, c.Key, "(default)"), c.Expected)
            << c.Section << "/" << c.Key;
    }
}

TEST_F(TSettingsIniTest, ReadsIntegersAndBooleansOrTheDefault) {
    WriteFile(Path,
              "[N]\nPositive=42\nNegative=-7\nPlus=+3\nPadded= 5 \nQuoted='8'\nEmpty=\n"
              "Trailing=12abc\nWord=abc\nHuge=99999999999\nHex=0x10\nSignOnly=-\n"
              "[B]\nOne=1\nZero=0\nEmpty=\nYes=yes\nTen=10\nTrue=true\n");
    TSettingsIni settings = Open();
    // The whole value must be a number that fits an int: 12abc, 0x10, a lone sign and 99999999999,
    // which is beyond 32 bits, all give the default. The value -99 stands nowhere in the file, so
    // it can only come from the default.
    std::pair<const char*, int> integers[] = {
        {"Positive", 42}, {"Negative", -7}, {"Plus", 3},       {"Padded", 5},
        {"Quoted", 8},    {"Empty", -99},   {"Trailing", -99}, {"Word", -99},
        {"Huge", -99},    {"Hex", -99},     {"SignOnly", -99}, {"Missing", -99},
    };
    for (const auto& [key, expected] : integers) {
        EXPECT_EQ(settings.ReadInteger("n", key, -99), expected) << key;
    }
    // Reading with both defaults separates a decided value from a fallback. Yes and True are false
    // either way, so a word that is not a number counts as false and not as missing, while Empty
    // and Missing follow the default.
    struct TBoolCase {
        const char* Key;
        bool WithFalse;  // read with default false
        bool WithTrue;   // read with default true
    } booleans[] = {
        {"One", true, true},      {"Zero", false, false}, {"Empty", false, true},
        {"Yes", false, false},    {"Ten", true, true},    {"True", false, false},
        {"Missing", false, true},
    };
    for (const TBoolCase& c : booleans) {
        EXPECT_EQ(settings.ReadBool("b", c.Key, false), c.WithFalse) << c.Key;
        EXPECT_EQ(settings.ReadBool("b", c.Key, true), c.WithTrue) << c.Key;
    }
}

TEST_F(TSettingsIniTest, WrittenValuesReadBackFromTheFile) {
    // Some of these would not survive as a bare Key=value line: by the reading rules, outer blanks
    // are trimmed and a matching pair of quotes is stripped. Writing has to protect them so that
    // reading gives back the same bytes.
    const std::vector<std::string> texts = {
        "plain", " leading", "trailing ",       "\"quoted\"",           "'single'", "a=b",
        "",      "x;y#z",    "[not a section]", "\xC3\xBCml\xC3\xA4ut", "\"",       "it's",
    };
    {
        // The writing object is gone before the file is opened again, so the values below can come
        // only from the file.
        TSettingsIni settings = Open();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            settings.WriteString("Text", "Key" + std::to_string(i), texts[i]);
        }
        // The smallest int has no positive counterpart, so a parser that collected the digits in
        // an int and negated them afterwards would overflow here.
        settings.WriteInteger("Numbers", "Min", std::numeric_limits<int>::min());
        settings.WriteInteger("Numbers", "Zero", 0);
        settings.WriteBool("Flags", "On", true);
        settings.WriteBool("Flags", "Off", false);
    }
    TSettingsIni reread = Open();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(reread.ReadString("Text", "Key" + std::to_string(i), "(default)"), texts[i]);
    }
    // The defaults in these four reads differ from the stored values, so a failed lookup would
    // show.
    EXPECT_EQ(reread.ReadInteger("Numbers", "Min", 1), std::numeric_limits<int>::min());
    EXPECT_EQ(reread.ReadInteger("Numbers", "Zero", 1), 0);
    EXPECT_TRUE(reread.ReadBool("Flags", "On", false));
    EXPECT_FALSE(reread.ReadBool("Flags", "Off", true));
    EXPECT_THAT(ReadFile(Path), HasSubstr("[Flags]\nOn=1\nOff=0\n"));
}

TEST_F(TSettingsIniTest, RewritesAnExistingKeyInPlaceWhateverItsCase) {
    WriteFile(Path, "; kept comment\n[Common]\nsvnexe=old\nOther=1\n\n[SVN]\nLastSVNPath=/wc\n");
    TSettingsIni settings = Open();
    // The first two writes find the line svnexe=old whatever the case, and change only its value,
    // so one line with the file's own spelling remains. Added goes after Other=1 but before the
    // blank line that ends the section, and New becomes a section at the end with a blank line in
    // front.
    settings.WriteString("COMMON", "SvnExe", "first");
    settings.WriteString("common", "SVNEXE", "second");
    settings.WriteString("Common", "Added", "3");
    settings.WriteString("New", "Key", "v");
    EXPECT_EQ(ReadFile(Path),
              "; kept comment\n[Common]\nsvnexe=second\nOther=1\nAdded=3\n\n"
              "[SVN]\nLastSVNPath=/wc\n\n[New]\nKey=v\n");
    EXPECT_EQ(Open().ReadString("Common", "SvnExe", ""), "second");
}

// Found by fuzzing: the write dropped the first mark, the second became the mark,
// and the line after it a section header that hid the value just written.
TEST_F(TSettingsIniTest, AByteOrderMarkIsWrittenBackSoNoOtherLineChangesMeaning) {
    const std::string mark = "\xEF\xBB\xBF";
    WriteFile(Path, mark + mark + "[A]\nk=old\n[a]\n");
    TSettingsIni settings = Open();
    // Only the first mark is skipped on reading. The second belongs to its line, which therefore
    // does not start with '[' and is no header, so k=old lies outside any section and [a] is the
    // only section of that name.
    EXPECT_EQ(settings.ReadString("A", "k", "(default)"), "(default)");
    settings.WriteString("A", "k", "new");
    EXPECT_EQ(ReadFile(Path), mark + mark + "[A]\nk=old\n[a]\nk=new\n");
    EXPECT_EQ(Open().ReadString("A", "k", ""), "new");
}

TEST_F(TSettingsIniTest, MissingFileGivesDefaultsAndAppearsWithTheFirstWrite) {
    TSettingsIni settings = Open();
    EXPECT_EQ(settings.ReadInteger("BrimlowMainForm", "Width", 640), 640);
    EXPECT_FALSE(fs::exists(Path));
    settings.WriteInteger("BrimlowMainForm", "Width", 800);
    // The first section of a new file gets no blank line in front, unlike a section added after
    // existing text.
    EXPECT_EQ(ReadFile(Path), "[BrimlowMainForm]\nWidth=800\n");
    // A missing file is an ordinary state and is not reported, in contrast to one that exists but
    // cannot be read.
    EXPECT_TRUE(Messages.str().empty());
}

TEST_F(TSettingsIniTest, FileIsPrivateToItsOwner) {
    // It may hold the reply svn gets for its credential prompts.
    Open().WriteString("Common", "CredentialReply", "secret");
    struct stat info {};
    ASSERT_EQ(::stat(Path.c_str(), &info), 0);
    // The mask drops the file type bits. 0600 is read and write for the owner and nothing for
    // group and others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(TSettingsIniTest, RefusesWhatTheLayoutCannotHoldAndKeepsTheFile) {
    WriteFile(Path, "[A]\nk=v\n");
    TSettingsIni settings = Open();
    // Each of these would read back as something else: a line break would start a new line, a=b
    // would be cut at its first '=', outer blanks would be trimmed, ;k would become a comment, and
    // the key "[k" with the value "]" would make the line "[k=]", which looks like a header.
    struct TCase {
        std::string Section;
        std::string Key;
        std::string Value;
    } cases[] = {
        {"A", "k", "two\nlines"},
        {"A", "k", "carriage\rreturn"},
        {"A", "k", std::string("n\0l", 3)},
        {"A", "a=b", "v"},
        {"A", "", "v"},
        {"A", " k", "v"},
        {"A", "[k", "]"},
        {"A", ";k", "v"},
        {"", "k", "v"},
        {"A ", "k", "v"},
        {"A\nB", "k", "v"},
    };
    for (const TCase& c : cases) {
        EXPECT_THROW(settings.WriteString(c.Section, c.Key, c.Value), std::invalid_argument)
            << c.Section << "/" << c.Key << "=" << c.Value;
    }
    // The check has to come before any change: after the whole table, both the file and the values
    // in memory are as they were.
    EXPECT_EQ(ReadFile(Path), "[A]\nk=v\n");
    EXPECT_EQ(settings.ReadString("A", "k", ""), "v");
}

TEST_F(TSettingsIniTest, FailedWriteLeavesFileAndStoreAsTheyWere) {
    // The folder "gone" does not exist, so the write has no place to put the file and the error
    // must name the full path.
    std::string lost = Dir.Path() + "/gone/brimlow.cfg";
    TSettingsIni settings(lost, Messages);
    ASSERT_THAT([&] { settings.WriteString("A", "k", "v"); },
                ThrowsMessage<EFileError>(HasSubstr(lost)));
    // A value that could not be saved must not stay in memory either, or the object would report a
    // setting the file does not hold.
    EXPECT_EQ(settings.ReadString("A", "k", "(default)"), "(default)");
}

// Lowers the file size limit of this process so that writes fail part-way, as on
// a full disk.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &Old);
        // By default SIGXFSZ ends the process that writes past the limit. Ignored, the write fails
        // with an error instead, which the code under test can handle. It is set before the limit
        // is lowered, so there is no moment when a large write would be fatal.
        OldHandler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = Old;
        // Only the soft limit goes down. The hard limit stays, so the destructor can raise the
        // soft one again without special rights.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the two steps in reverse, for the same reason: the signal stays ignored until the
    // limit is back.
    ~TFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &Old);
        ::signal(SIGXFSZ, OldHandler);
    }

private:
    rlimit Old{};
    sighandler_t OldHandler;
};

TEST_F(TSettingsIniTest, WriteFailingPartWayLeavesTheOldFileWhole) {
    TSettingsIni settings = Open();
    settings.WriteString("A", "Small", "kept");
    const std::string before = ReadFile(Path);
    {
        // The value is four times the limit, so the error comes after part of the data is written
        // and not when the file is opened. The block ends the limit before the checks and the next
        // write.
        TFileSizeLimit limit(64 * 1024);
        EXPECT_THROW(settings.WriteString("A", "Big", std::string(256 * 1024, 'x')), EFileError);
    }
    EXPECT_EQ(ReadFile(Path), before);
    // No partly written file may stay in the folder under another name.
    EXPECT_THAT(Leftovers(), ::testing::IsEmpty());
    EXPECT_EQ(settings.ReadString("A", "Big", "(default)"), "(default)");
    // The object must remain usable after the failure: this write succeeds, and the value saved
    // before the failure is still in the file.
    settings.WriteString("A", "After", "1");
    EXPECT_EQ(Open().ReadString("A", "Small", ""), "kept");
}

TEST_F(TSettingsIniTest, KilledWriterNeverLeavesATruncatedFile) {
    // Half a mebibyte makes a write long enough for the kill to have a chance of landing inside
    // it. The two values have the same length but different letters, so a mixture or a shortened
    // value equals neither.
    const std::string first(512 * 1024, 'a');
    const std::string second(512 * 1024, 'b');
    // The moment of the kill is not controlled, so the attempt is repeated. From the second round
    // on, the child starts from the file its killed predecessor left.
    for (int round = 0; round < 10; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            TSettingsIni settings(Path, Messages);
            for (int i = 0;; ++i) {
                // Starts with second, as 0 % 2 is 0, and then alternates until the parent kills
                // the process.
                settings.WriteString("Big", "Value", i % 2 ? first : second);
                // One byte after the first complete write tells the parent that a whole file
                // exists. A kill before that could leave no file at all, and the final read would
                // give "(missing)".
                if (i == 0 && ::write(ready[1], "x", 1) != 1) {
                    ::_exit(1);
                }
            }
        }
        ::close(ready[1]);
        char signal = 0;
        // Waits for the child's first write. The parent has closed its own write end, so a child
        // that dies early gives end of file, and the test fails here instead of hanging.
        ASSERT_EQ(::read(ready[0], &signal, 1), 1);
        ::close(ready[0]);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        std::string value = Open().ReadString("Big", "Value", "(missing)");
        ASSERT_TRUE(value == first || value == second)
            << "round " << round << ": " << value.size() << " bytes";
    }
}

// Two windows writing at once: every file a reader finds parses and holds the
// values of one writer alone (its store is the file it found plus its own writes).
TEST_F(TSettingsIniTest, TwoWritersAtOnceLeaveOneWritersWholeValues) {
    constexpr int Keys = 8;
    constexpr int Rounds = 150;
    {
        TSettingsIni settings = Open();
        // The common starting value belongs to neither writer, so the reading loop can tell keys
        // not yet written from those a writer has changed.
        for (int key = 0; key < Keys; ++key) {
            settings.WriteString("Window", "Key" + std::to_string(key), "start");
        }
    }
    // Both writers read the file before either writes: a writer that started
    // later would otherwise begin from the other's values.
    int ready[2], go[2];
    // Through ready each child sends one byte. Nothing is ever sent through go: the parent closing
    // its write end is the signal.
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> writers;
    for (const char* name : {"first", "second"}) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TSettingsIni settings(Path, Messages);
            char byte = 0;
            ::close(go[1]);
            // The read returns 0 only when no process holds the write end of go any more. That is
            // why the child closes its own copy first; otherwise it would wait for itself.
            if (::write(ready[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) != 0) {
                ::_exit(1);
            }
            for (int round = 0; round < Rounds; ++round) {
                for (int key = 0; key < Keys; ++key) {
                    settings.WriteString("Window", "Key" + std::to_string(key),
                                         std::string(name) + " " + std::to_string(round));
                }
            }
            ::_exit(0);
        }
        writers.push_back(child);
    }
    ::close(ready[1]);
    ::close(go[0]);
    int readyWriters = 0;
    // With the parent's write end closed, the read also ends when the children are gone, so a
    // child that failed early leads to the assertion below and not to an endless wait.
    for (char byte = 0; readyWriters < 2 && ::read(ready[0], &byte, 1) == 1;) {
        ++readyWriters;
    }
    ASSERT_EQ(readyWriters, 2);
    ::close(go[1]);  // both read the file: go
    ::close(ready[0]);
    int reads = 0, running = 2;
    while (running > 0) {
        running = 0;
        for (pid_t writer : writers) {
            // With WNOHANG, waitpid gives 0 while the child still runs. Once reaped, a child gives
            // -1 and adds nothing, so the loop ends after a pass that found no writer running.
            // That pass still reads the file, which checks the final state too.
            running += ::waitpid(writer, nullptr, WNOHANG) == 0;
        }
        TSettingsIni settings = Open();
        std::string writer;
        for (int key = 0; key < Keys; ++key) {
            std::string value = settings.ReadString("Window", "Key" + std::to_string(key), "");
            ASSERT_FALSE(value.empty()) << "read " << reads << ": Key" << key << " is missing";
            // Takes the name in front of the blank: "second 149" gives "second". "start" has no
            // blank, so find returns npos and substr keeps the whole text.
            std::string by = value.substr(0, value.find(' '));
            // Each WriteString saves one key, so a reader may meet keys from two neighbouring
            // rounds, or some still at "start". Only the writer's name has to agree.
            if (by != "start") {
                ASSERT_TRUE(writer.empty() || writer == by)
                    << "read " << reads << ": values of both writers in one file";
                writer = by;
            }
        }
        ++reads;
    }
    EXPECT_THAT(Leftovers(), ::testing::IsEmpty());
    TSettingsIni last = Open();
    const std::string lastValue = last.ReadString("Window", "Key0", "");
    // Either writer may be the last to save, but its final save comes in round 149, after it has
    // already set Key0 for that round.
    EXPECT_TRUE(lastValue == "first " + std::to_string(Rounds - 1) ||
                lastValue == "second " + std::to_string(Rounds - 1))
        << lastValue;
}

TEST_F(TSettingsIniTest, SymbolicLinkStaysALink) {
    fs::create_directory(Dir.Path() + "/real");
    WriteFile(Dir.Path() + "/real/brimlow.cfg", "[A]\nk=old\n");
    // A relative target is resolved from the folder of the link, not from the working directory.
    fs::create_symlink("real/brimlow.cfg", Path);
    Open().WriteString("A", "k", "new");
    // Renaming a new file over Path would replace the link itself and leave the real file with the
    // old value.
    EXPECT_TRUE(fs::is_symlink(Path));
    EXPECT_EQ(ReadFile(Dir.Path() + "/real/brimlow.cfg"), "[A]\nk=new\n");
}

// One kind of thing at the settings path that cannot be read as settings. Make puts it there, and
// Reason is text that the message must contain.
struct TUnreadableCase {
    const char* Name;
    void (*Make)(const std::string& path);
    const char* Reason;
};

// Binary passes the length 9, because a string built from the bare literal would stop at the zero
// byte after "k=" and leave an ordinary text file.
const TUnreadableCase UnreadableCases[] = {
    {"Binary", [](const std::string& p) { WriteFile(p, std::string("[A]\nk=\0\x01\x02", 9)); },
     "not a text file"},
    {"Folder",
     [](const std::string& p) {
         fs::create_directory(p);
         // Gives the folder some content, so the test can tell whether it was moved whole.
         WriteFile(p + "/inside", "data");
     },
     "is a folder"},
};

class TUnreadableSettingsTest : public TSettingsIniTest,
                                public ::testing::WithParamInterface<TUnreadableCase> {};

TEST_P(TUnreadableSettingsTest, StartsEmptyAndKeepsTheFileAsideOnTheFirstWrite) {
    GetParam().Make(Path);
    const std::string bad = Path + ".bad";
    // An older copy is already there, so the test also shows that a file moved aside replaces it.
    WriteFile(bad, "an older copy");
    // Reduces a file or a folder to one string, so the same comparisons serve both kinds.
    auto snapshot = [](const std::string& p) {
        return fs::is_directory(p) ? ReadFile(p + "/inside") : ReadFile(p);
    };
    const std::string original = snapshot(Path);

    TSettingsIni settings = Open();
    EXPECT_THAT(Messages.str(), HasSubstr(Path));
    EXPECT_THAT(Messages.str(), HasSubstr(GetParam().Reason));
    EXPECT_EQ(settings.ReadString("A", "k", "(default)"), "(default)");
    EXPECT_EQ(snapshot(Path), original) << "opening must not touch the file";

    if (fs::is_directory(Path)) {
        fs::remove(bad);  // a folder cannot replace a file; see the next test
    }
    settings.WriteString("A", "k", "v");
    EXPECT_EQ(snapshot(bad), original);
    EXPECT_EQ(ReadFile(Path), "[A]\nk=v\n");
    EXPECT_THAT(Messages.str(), HasSubstr(bad));

    // The path now holds a good file. If the object still took it for unreadable, this write would
    // move it over the saved original.
    settings.WriteString("A", "k", "w");
    EXPECT_EQ(snapshot(bad), original) << "the second write must not move anything aside";
}

// gtest builds the test names from these, so a case's Name may contain only letters, digits and
// underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(Kinds, TUnreadableSettingsTest, ::testing::ValuesIn(UnreadableCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Runs `body` in a child process that cannot override file permissions: as root
// it takes the user "nobody", who is given `owned` first. Returns what `body`
// found wrong ("" when nothing), or why the child could not run it.
std::string RunUnprivileged(const std::string& owned, const std::function<std::string()>& body) {
    constexpr uid_t Nobody = 65534;
    // Only the folder changes hands, not the files in it. Owning the folder is enough to create
    // and rename entries there, while a file closed to others stays unreadable.
    if (::geteuid() == 0 && ::chown(owned.c_str(), Nobody, Nobody) != 0) {
        return "cannot hand the folder to nobody";
    }
    int result[2];
    if (::pipe(result) != 0) {
        return "no pipe";
    }
    pid_t child = ::fork();
    if (child == 0) {
        ::close(result[0]);
        // The group has to change first: after setuid the process is no longer root and may not
        // change its group.
        bool dropped = ::geteuid() != 0 || (::setgid(Nobody) == 0 && ::setuid(Nobody) == 0);
        // The body works on the child's copy of the test's objects, so changes it makes to them
        // are lost. Besides files, its returned text is all that reaches the parent.
        std::string problems = dropped ? body() : "cannot become nobody";
        ssize_t written = ::write(result[1], problems.data(), problems.size());
        ::_exit(written == static_cast<ssize_t>(problems.size()) ? 0 : 1);
    }
    ::close(result[1]);
    std::string problems;
    char buffer[4096];
    // Reads to the end before waiting for the child. The other way round, a text larger than the
    // pipe's buffer would block the child in write while the parent waited for it to exit.
    for (ssize_t got; (got = ::read(result[0], buffer, sizeof buffer)) > 0;) {
        problems.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(result[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that crashed or could not send its whole text must not look like success, which is
    // an empty text.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? problems : "the child failed";
}

// Adds a line to `problems` when `what` does not hold.
void Check(std::string& problems, bool what, const std::string& text) {
    if (!what) {
        problems += text + "\n";
    }
}

TEST_F(TSettingsIniTest, UnreadableFileIsKeptAsideByTheFirstWrite) {
    const std::string original = "[A]\nk=mine\n";
    WriteFile(Path, original);
    fs::permissions(Path, fs::perms::none);
    std::string problems = RunUnprivileged(Dir.Path(), [this] {
        // Failures are collected as text, because an EXPECT in the child would mark only the
        // child's copy of the test as failed.
        std::string found;
        std::ostringstream messages;
        TSettingsIni settings(Path, messages);
        Check(found, ::testing::Value(messages.str(), HasSubstr("Permission denied")),
              "no message: " + messages.str());
        Check(found, settings.ReadString("A", "k", "(default)") == "(default)", "a value read");
        settings.WriteString("A", "k", "new");
        Check(found, ::testing::Value(messages.str(), HasSubstr(Path + ".bad")),
              "the copy is not named: " + messages.str());
        return found;
    });
    EXPECT_EQ(problems, "");
    EXPECT_EQ(ReadFile(Path + ".bad"), original);
    EXPECT_EQ(ReadFile(Path), "[A]\nk=new\n");
}

TEST_F(TSettingsIniTest, ReadOnlyFolderRefusesTheWriteAndKeepsFileAndStore) {
    WriteFile(Path, "[A]\nk=old\n");
    // Reading and searching stay allowed, so the file can be opened, but without write permission
    // no entry can be created, renamed or removed in the folder.
    fs::permissions(Dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    std::string problems = RunUnprivileged(Dir.Path(), [this] {
        std::string found;
        TSettingsIni settings(Path, Messages);
        ::testing::StringMatchResultListener why;
        // ExplainMatchResult returns a bool and puts its explanation into the listener, where
        // ASSERT_THAT would record a failure the parent never sees.
        Check(found,
              ::testing::ExplainMatchResult(
                  ThrowsMessage<EFileError>(HasSubstr(Path + "\": Permission denied")),
                  [&] { settings.WriteString("A", "k", "new"); }, &why),
              "the write: " + why.str());
        Check(found, settings.ReadString("A", "k", "") == "old", "the store changed");
        return found;
    });
    fs::permissions(Dir.Path(), fs::perms::owner_all);
    EXPECT_EQ(problems, "");
    EXPECT_EQ(ReadFile(Path), "[A]\nk=old\n");
    EXPECT_THAT(Leftovers(), ::testing::IsEmpty());
}

TEST_F(TSettingsIniTest, UnreadableFileThatCannotBeMovedAsideStopsTheWrite) {
    fs::create_directory(Path);
    // A folder cannot be renamed over an existing file, so there is nowhere to keep the unreadable
    // item. The write must then give up, since going on would mean losing one of the two.
    WriteFile(Path + ".bad", "occupied by a file");
    TSettingsIni settings = Open();
    ASSERT_THAT([&] { settings.WriteString("A", "k", "v"); },
                ThrowsMessage<EFileError>(HasSubstr(Path + ".bad")));
    EXPECT_TRUE(fs::is_directory(Path));
    EXPECT_EQ(ReadFile(Path + ".bad"), "occupied by a file");
}

}  // namespace
}  // namespace brimlow
