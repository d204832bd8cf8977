// main() of the window tests: one application object on the offscreen platform
// with one 1920 x 1080 screen, settings and debug log in a temporary folder,
// never the user's own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "support/svnsandbox.h"
#include "ui/application.h"

int main(int argc, char** argv) {
    brimlow::test::TTempDir temp;
    const char* platform = getenv("QT_QPA_PLATFORM");
    if (platform == nullptr || std::string(platform) == "offscreen") {
        std::string config = temp.Path() + "/offscreen.json";
        brimlow::test::WriteFile(
            config,
            R"({"windowFrameMargins": false, "screens": [{"name": "screen0", "x": 0, "y": 0,)"
            R"( "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96,)"
            R"( "dpr": 1}]})");
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
    }
    setenv("XDG_CONFIG_HOME", temp.Path().c_str(), 1);
    brimlow::TBrimlowApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
