// The operation log and the console show names escaped: a name can neither
// split a log line, nor reach a terminal's control sequences, nor reorder the
// text around it; svn still gets every name whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "recordingbackend.h"
#include "support/scenarios.h"
#include "support/svnsandbox.h"

namespace fs = std::filesystem;

namespace brimlow {
namespace {

using test::TRecordingBackEnd;
using ::testing::HasSubstr;

bool HoldsRawControls(const std::string& text) {
    return text.find('\x1B') != std::string::npos || text.find('\x07') != std::string::npos ||
           text.find("\xE2\x80\xAE") != std::string::npos;
}

TEST(ShownNamesTest, TheLogAndTheConsoleShowNamesEscaped) {
    test::TSvnSandbox box;
    const std::string evil = "title\x1B]0;owned\x07.txt";
    const std::string rtl =
        "rtl\xE2\x80\xAE"
        "txt.exe";
    for (const std::string& name : {evil, rtl, test::UnaddableName}) {
        box.Write(box.Local, name, "mine\n");
    }
    TRecordingBackEnd backEnd(box.Local);
    TFileStatusList list;
    ASSERT_TRUE(backEnd.Vc.GetStatus(list)) << backEnd.Log;
    backEnd.Vc.BeginChanges();
    for (const auto& record : list) {
        if (record->Path == evil) {
            record->Action = TFileAction::faDeleteLocal;
        } else if (record->Path == rtl || record->Path == test::UnaddableName) {
            record->Action = TFileAction::faUpload;
        }
        backEnd.Vc.AddChange(*record);
    }
    ASSERT_TRUE(backEnd.Vc.ApplyChanges("names")) << backEnd.Log;
    EXPECT_THAT(backEnd.Log, HasSubstr("Svn: \"line\\nbreak.txt\" is left out: svn takes no name "
                                       "with a control character.\r\n"));
    EXPECT_THAT(backEnd.Log,
                HasSubstr("Svn: \"title\\x1B]0;owned\\x07.txt\" moved to the trash: "));
    EXPECT_THAT(backEnd.Console, HasSubstr("\"rtl\\u202Etxt.exe\""));
    EXPECT_FALSE(HoldsRawControls(backEnd.Log)) << backEnd.Log;
    EXPECT_FALSE(HoldsRawControls(backEnd.Console)) << backEnd.Console;
    // svn got the name whole
    EXPECT_EQ(box.Svn(box.Local, {"info", "--show-item", "kind", "--", rtl + "@"}), "file\n");
    EXPECT_FALSE(fs::exists(box.Local + "/" + evil));
}

}  // namespace
}  // namespace brimlow
