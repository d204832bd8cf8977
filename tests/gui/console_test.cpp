// The console keeps the end of what the back end echoes: a scan echoes svn's
// whole status document. The operation log keeps its last lines through a long
// session.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTextBlock>
#include <string>

#include "core/threadsafecallback.h"
#include "support/guitest.h"
#include "ui/boundedlog.h"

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
    // Hands `text` to the window as the worker's operation log.
    void Log(const std::string& text) {
        TThreadSafeCallback callback;
        callback.Log(text, false);
        Form->PumpCallback(callback);
    }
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

TEST_F(ConsoleTest, TheOperationLogKeepsItsLastLinesAndSaysSo) {
    const int limit = OperationLogLines;
    Log("Svn getting status list\n");
    EXPECT_EQ(Form->Memo1->toPlainText(), "Svn getting status list\n");
    for (int piece = 0; piece < 30; ++piece) {  // a day of refreshes, a few lines each
        Log(Lines("refresh", piece * limit / 10 + 1, (piece + 1) * limit / 10));
    }
    QStringList shown = Form->Memo1->toPlainText().split('\n');
    EXPECT_EQ(shown.front(), DroppedLinesNote());
    EXPECT_EQ(shown.count(DroppedLinesNote()), 1);
    EXPECT_GE(shown.size() - 2, limit);
    EXPECT_LE(shown.size() - 2, limit + limit / 10 + 1);
    EXPECT_EQ(shown.at(shown.size() - 2), QString("refresh %1").arg(3 * limit));
    // The lines kept follow one another to the end.
    const int first = shown.at(1).section(' ', 1).toInt();
    for (int i = 1; i < shown.size() - 1; ++i) {
        ASSERT_EQ(shown.at(i), QString("refresh %1").arg(first + i - 1));
    }
    EXPECT_FALSE(Form->Memo1->document()->isUndoRedoEnabled());
}

TEST_F(ConsoleTest, AShortOperationLogIsKeptWhole) {
    Log(Lines("line", 1, 100));
    QStringList shown = Form->Memo1->toPlainText().split('\n');
    EXPECT_EQ(shown.front(), "line 1");
    EXPECT_EQ(shown.size(), 101);
}

}  // namespace
}  // namespace brimlow
