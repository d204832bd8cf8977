// The console keeps the end of what the back end echoes: a scan echoes svn's
// whole status document. While its page is hidden the console shows nothing
// new, and once shown it holds what it would have shown all along. The
// operation log keeps its last lines through a long session.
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
    // The console's lines once its page is shown.
    QStringList Shown() const {
        Form->Notebook1->setCurrentWidget(Form->Page2);
        return Form->Memo2->toPlainText().split('\n');
    }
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

TEST_F(ConsoleTest, AHiddenConsoleShowsWhatAShownOneShowsOnceItIsShown) {
    const int limit = TBrimlowMainForm::ConsoleLines;
    const std::string pieces[] = {
        "/work svn st --depth=infinity -uv --xml\n\r", Lines("entry", 1, limit / 3),
        Lines("entry", limit / 3 + 1, 2 * limit),  // alone more than the console keeps
        // more than is held before the held text is cut to the lines kept
        Lines("bulk", 1, TBrimlowMainForm::HeldConsoleTrimBytes / 10),
        Lines("entry", 2 * limit + 1, 2 * limit + 50),
        "\xC3",  // a character split between two pieces
        "\xA9 done\n"};
    auto echoAll = [&] {
        for (const std::string& piece : pieces) {
            Echo(piece);
        }
    };
    Form->Notebook1->setCurrentWidget(Form->Page2);
    echoAll();
    const QString live = Form->Memo2->toPlainText();
    EXPECT_TRUE(live.endsWith("entry 20050\n\u00e9 done\n")) << live.right(40).toStdString();

    Form->Memo2->clear();
    Form->Notebook1->setCurrentWidget(Form->Page1);
    echoAll();
    EXPECT_EQ(Form->Memo2->toPlainText(), "");
    Form->Notebook1->setCurrentWidget(Form->Page2);
    EXPECT_EQ(Form->Memo2->toPlainText(), live);

    // Hidden past the end of the operation: still held, and shown on opening
    // the page, together with what the next operation added.
    Form->Memo2->clear();
    Form->Notebook1->setCurrentWidget(Form->Page1);
    Echo(Lines("short", 1, 3));
    Form->FreeWork();
    EXPECT_EQ(Form->Memo2->toPlainText(), "");
    Echo(Lines("next", 1, 1));
    Form->FreeWork();
    Form->Notebook1->setCurrentWidget(Form->Page2);
    EXPECT_EQ(Form->Memo2->toPlainText(), "short 1\nshort 2\nshort 3\nnext 1\n");

    // An operation whose output ends inside a character: the end shows it, so
    // the next operation's text does not complete that character.
    Form->Memo2->clear();
    Form->Notebook1->setCurrentWidget(Form->Page1);
    Echo("cut \xC3");
    Form->FreeWork();
    Echo("\xA9\n");
    Form->FreeWork();
    Form->Notebook1->setCurrentWidget(Form->Page2);
    EXPECT_EQ(Form->Memo2->toPlainText(), "cut \ufffd\ufffd\n");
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
