// The console keeps the end of what the back end echoes: a scan echoes svn's
// whole status document.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTextBlock>
#include <string>

#include "core/threadsafecallback.h"
#include "support/guitest.h"

namespace brimlow {
namespace {

class ConsoleTest : public ::testing::Test, public test::TWindowFixture {
protected:
    // Numbered lines "prefix N" from `first` to `last`, each ended by a line feed.
    static std::string Lines(const std::string& prefix, int first, int last) {
        std::string text;
        for (int i = first; i <= last; ++i) {
            text += prefix + " " + std::to_string(i) + "\n";
        }
        return text;
    }
    // Hands `text` to the window as the worker's console output.
    void Echo(const std::string& text) {
        TThreadSafeCallback callback;
        callback.Log(text, true);
        Form->PumpCallback(callback);
    }
    QStringList Shown() const { return Form->Memo2->toPlainText().split('\n'); }
};

TEST_F(ConsoleTest, KeepsEverythingUpToItsLimit) {
    Echo("/work svn cleanup\n\r");
    Echo(Lines("line", 1, 100));
    QStringList shown = Shown();
    EXPECT_EQ(shown.front(), "/work svn cleanup");
    EXPECT_EQ(shown.at(shown.size() - 2), "line 100");
}

TEST_F(ConsoleTest, KeepsTheLastLinesOfALongEcho) {
    const int limit = TBrimlowMainForm::ConsoleLines;
    Echo("/work svn st --depth=infinity -uv --xml\n\r");
    Echo(Lines("entry", 1, limit / 2));
    Echo(Lines("entry", limit / 2 + 1, 3 * limit));  // alone more than the console keeps
    Echo(Lines("tail", 1, 10));
    QStringList shown = Shown();
    EXPECT_LE(Form->Memo2->document()->blockCount(), limit);
    EXPECT_GE(Form->Memo2->document()->blockCount(), limit - 1);
    EXPECT_EQ(shown.at(shown.size() - 2), "tail 10");
    EXPECT_EQ(shown.at(shown.size() - 12), QString("entry %1").arg(3 * limit));
    // No line is lost or repeated between the first kept line and the end.
    int first = shown.front().section(' ', 1).toInt();
    EXPECT_EQ(shown.front(), QString("entry %1").arg(first));
    EXPECT_EQ(shown.size() - 1, (3 * limit - first + 1) + 10);
}

}  // namespace
}  // namespace brimlow
