// Ctrl-C stops brimlow-cli's svn child cleanly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/processrunner.h"
#include "support/svnsandbox.h"

namespace brimlow {
namespace {

using ::testing::HasSubstr;

// Lets a shell script play the user at the keyboard: it starts brimlow-cli in the background with
// a fake svn, interrupts it and prints how it ended. The fake svn writes its process id to the
// marker file and then becomes sleep by exec, which keeps that id, so the driver knows both when
// to interrupt and which process to probe afterwards.
TEST(CliInterruptTest, CtrlCStopsTheRunningSvnAndEndsTheCommand) {
    test::TSvnSandbox box;
    std::string marker = box.Temp() + "/svn.pid";
    std::string fake = test::WriteScript(box.Temp(), "fakesvn",
                                         "if [ \"$1\" = st ]; then echo $$ > '" + marker +
                                             "'; exec sleep 600; fi\nexec svn \"$@\"\n");
    // Interrupt the tool once its svn child waits, then report how it ended.
    std::string driver =
        test::WriteScript(box.Temp(), "driver",
                          "'" BRIMLOW_CLI_PATH "' status --svn '" + fake + "' '" + box.Local +
                              "' 2>err.txt &\n"
                              "cli=$!\n"
                              "while [ ! -s '" +
                              marker +
                              "' ]; do sleep 0.05; done\n"
                              "kill -INT $cli; wait $cli; echo \"exit=$?\"\n"
                              "if kill -0 $(cat '" +
                              marker + "') 2>/dev/null; then echo svn-alive; fi\n");
    std::string output = RunProcess(box.Temp(), {}, nullptr, nullptr, driver);
    // The exact match also rules out the svn-alive line. A tool killed by the signal itself would
    // give 130 instead of 1.
    EXPECT_EQ(output, "exit=1\n");
    EXPECT_THAT(test::ReadFile(box.Temp() + "/err.txt"),
                HasSubstr("Svn: operation cancelled by the user"));
}

}  // namespace
}  // namespace brimlow
