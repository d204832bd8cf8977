/*
 * Tests the callback that passes each report or question straight to an optional handler, and the
 * helpers that read or write a single property through a back end's name=value lines. Handlers are
 * lambdas that record their arguments, and the back end is a stand-alone class that serves fixed
 * lines and remembers what it was asked to write, so no repository is involved. Both halves also
 * check what the caller is left with when there is no answer: untouched variables from the
 * callback, an empty string from the property lookup.
 */
#include "core/versioncontrol.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "nullversioncontrol.h"

namespace brimlow {
namespace {

using Lines = std::vector<std::string>;

TEST(PlainCallbackTest, WithoutHandlersNothingHappensAndAnswersStayUntouched) {
    TPlainCallback callback;
    callback.Log("text", false);
    callback.Progress("", 0.5f);

    std::string answer = "previous";
    bool ok = true;
    callback.AskText("Password:", answer, ok);
    EXPECT_EQ(answer, "previous");
    EXPECT_TRUE(ok);

    TDialogResult result;
    // Distinctive values, so that a reset of the result by AskDialog would be noticed. The false
    // it returns is how a caller learns that nobody answered.
    result.Button = 3;
    result.Flags = 7;
    result.Text = "kept";
    EXPECT_FALSE(callback.AskDialog({"Title", "Message", 1, 0}, {"Yes", "No"}, result));
    EXPECT_EQ(result.Button, 3);
    EXPECT_EQ(result.Flags, 7u);
    EXPECT_EQ(result.Text, "kept");
}

TEST(PlainCallbackTest, HandlersRunAtOnceWithTheSenderAndTheArguments) {
    TPlainCallback callback;
    std::vector<std::string> calls;
    callback.OnLog = [&](TPlainCallback* sender, std::string_view text, bool toConsole) {
        EXPECT_EQ(sender, &callback);
        calls.push_back((toConsole ? "console:" : "log:") + std::string(text));
    };
    callback.OnProgress = [&](TPlainCallback* sender, const std::string& text, float fraction) {
        EXPECT_EQ(sender, &callback);
        calls.push_back("progress:" + text + std::to_string(fraction));
    };
    callback.OnAskText = [&](TPlainCallback* sender, const std::string& prompt, std::string& answer,
                             bool& ok) {
        EXPECT_EQ(sender, &callback);
        // Records the answer as it came in: the handler sees the caller's "old" before replacing
        // it, so a caller can offer a default.
        calls.push_back("ask:" + prompt + "|" + answer);
        answer = "typed";
        ok = true;
    };

    callback.Log("a\r\n", false);
    callback.Log("svn st\n\r", true);
    callback.Progress("", 1.5f);  // not clamped
    std::string answer = "old";
    bool ok = false;
    callback.AskText("Name:", answer, ok);

    EXPECT_EQ(calls,
              (Lines{"log:a\r\n", "console:svn st\n\r", "progress:1.500000", "ask:Name:|old"}));
    EXPECT_EQ(answer, "typed");
    EXPECT_TRUE(ok);
}

TEST(PlainCallbackTest, AskDialogHandsTheQuestionOverAndReturnsTheAnswer) {
    TPlainCallback callback;
    TDialogDescription seen;
    Lines seenButtons;
    callback.OnAskDialog = [&](TPlainCallback* sender, const TDialogDescription& description,
                               const Lines& buttons, TDialogResult& result) {
        EXPECT_EQ(sender, &callback);
        // Copied because the question is built from temporaries that are gone once AskDialog has
        // returned.
        seen = description;
        seenButtons = buttons;
        result.Button = 1;
        result.Text = "edited";
    };

    TDialogResult result;
    // The handler returns nothing, so the true comes from AskDialog itself and tells the caller
    // that the question was passed on.
    EXPECT_TRUE(callback.AskDialog({"Lock", "Steal the lock?", 2, 1}, {"Yes", "No"}, result));
    EXPECT_EQ(seen.Title, "Lock");
    EXPECT_EQ(seen.Message, "Steal the lock?");
    EXPECT_EQ(seen.Kind, 2u);
    EXPECT_EQ(seen.DefaultButton, 1u);
    EXPECT_EQ(seenButtons, (Lines{"Yes", "No"}));
    EXPECT_EQ(result.Button, 1);
    EXPECT_EQ(result.Text, "edited");
}

// Serves a fixed set of property lines and records what it is asked to set.
class TPropertyBackEnd : public test::TNullVersionControl {
public:
    // What GetProperties returns. The stored lines are added to the list either way, so a test can
    // combine a failure with a filled list.
    bool Readable = true;
    Lines Stored;
    std::string ReadPath;
    std::string WrittenPath;
    Lines Written;
    // Counted separately because Written holds only the latest call and would hide a write done in
    // several steps.
    int WriteCalls = 0;

    bool GetProperties(const std::string& path, TStringList& list) override {
        ReadPath = path;
        for (const std::string& line : Stored) {
            list.Add(line);
        }
        return Readable;
    }
    void SetProperties(const std::string& path, const TStringList& list) override {
        ++WriteCalls;
        WrittenPath = path;
        Written = list.Items();
    }
};

TEST(PropertyValueTest, ReadsOneValueWhole) {
    TPropertyBackEnd backEnd;
    backEnd.Stored = {"svn:eol-style=native", "svn:ignore=*.o\n*.tmp\n", "svn:mime-type="};

    // The value contains line breaks, one of them at its end, and all of them must come back. The
    // path must reach the back end with its UTF-8 bytes and its space unchanged.
    EXPECT_EQ(GetPropertyValue(backEnd, "dir/\xC3\xBC b.txt", "svn:ignore"), "*.o\n*.tmp\n");
    EXPECT_EQ(backEnd.ReadPath, "dir/\xC3\xBC b.txt");
    EXPECT_EQ(GetPropertyValue(backEnd, "a", "svn:eol-style"), "native");
    // A property that is set but empty gives the same "" as one that is not set, so callers cannot
    // tell the two apart by this result.
    EXPECT_EQ(GetPropertyValue(backEnd, "a", "svn:mime-type"), "");
}

TEST(PropertyValueTest, EmptyWhenUnsetOrUnreadable) {
    TPropertyBackEnd backEnd;
    backEnd.Stored = {"svn:eol-style=native"};
    // "svn:eol" is only the beginning of the stored name "svn:eol-style" and must not match it.
    EXPECT_EQ(GetPropertyValue(backEnd, "a", "svn:eol"), "");
    EXPECT_EQ(GetPropertyValue(backEnd, "a", "svn:keywords"), "");

    // A back end that fails must not be believed even if it filled the list.
    backEnd.Readable = false;
    EXPECT_EQ(GetPropertyValue(backEnd, "a", "svn:eol-style"), "");
}

TEST(PropertyValueTest, MultiByteCharacterComesBackAsThatCharacter) {
    TPropertyBackEnd backEnd;
    backEnd.Stored = {"currency=\xE2\x82\xAC"};
    // The three bytes E2 82 AC form one UTF-8 character, so dropping or converting any of them
    // would break it.
    EXPECT_EQ(GetPropertyValue(backEnd, "a", "currency"), "\xE2\x82\xAC");
}

TEST(PropertyValueTest, BackEndErrorsReachTheCaller) {
    class TThrowing : public test::TNullVersionControl {
        bool GetProperties(const std::string&, TStringList& list) override {
            // The wanted line is already in the list when the back end throws; the exception must
            // still win over returning "1".
            list.Add("x=1");
            throw std::runtime_error("svn failed");
        }
    } backEnd;
    EXPECT_THROW(GetPropertyValue(backEnd, "a", "x"), std::runtime_error);
}

TEST(PropertyValueTest, SetSendsExactlyOneNameValueLine) {
    struct Case {
        std::string Value;
        std::string Line;
    };
    // A line break in the value does not start a second line, and an equals sign in it needs no
    // escaping, because the name ends at the first one. An empty value is still sent, as
    // "svn:eol-style=".
    const Case cases[] = {
        {"native", "svn:eol-style=native"},
        {"", "svn:eol-style="},
        {"*.o\n*.tmp\n", "svn:eol-style=*.o\n*.tmp\n"},
        {"\xC3\xA9t\xC3\xA9=x", "svn:eol-style=\xC3\xA9t\xC3\xA9=x"},
    };
    for (const Case& c : cases) {
        TPropertyBackEnd backEnd;
        SetPropertyValue(backEnd, "sub/file.c", "svn:eol-style", c.Value);
        EXPECT_EQ(backEnd.WriteCalls, 1);
        EXPECT_EQ(backEnd.WrittenPath, "sub/file.c");
        // The whole list is compared, so sending any further property along with this one would
        // fail the test.
        EXPECT_EQ(backEnd.Written, (Lines{c.Line})) << c.Value;
    }
}

}  // namespace
}  // namespace brimlow
