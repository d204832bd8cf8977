// The main window's settings table: a store without the keys gives the defaults,
// and every row reads back what it wrote.
#include "ui/windowsettings.h"

#include <gtest/gtest.h>

#include "app/settingsini.h"
#include "support/svnsandbox.h"

namespace brimlow {
namespace {

bool operator==(const TWindowSettings& a, const TWindowSettings& b) {
    return a.LastPath == b.LastPath && a.HideNewDirs == b.HideNewDirs &&
           a.HideNewFiles == b.HideNewFiles && a.NewFilesMask == b.NewFilesMask &&
           a.Options.ShowCommitForm == b.Options.ShowCommitForm &&
           a.Options.AllowEmptyComments == b.Options.AllowEmptyComments &&
           a.Options.DefaultComments == b.Options.DefaultComments &&
           a.Options.SvnExe == b.Options.SvnExe;
}

TEST(WindowSettingsTest, EveryRowReadsBackWhatItWrote) {
    test::TTempDir dir;
    const std::string file = dir.Path() + "/brimlow.cfg";
    // Each value differs from its default, so a row that reads another row's key
    // or skips its own shows.
    TWindowSettings values;
    values.LastPath = "/work/proj";
    values.HideNewDirs = true;
    values.HideNewFiles = true;
    values.NewFilesMask = "*.pas";
    values.Options.ShowCommitForm = false;
    values.Options.AllowEmptyComments = true;
    values.Options.DefaultComments = "Fixed: ";
    values.Options.SvnExe = "/opt/svn/bin/svn";
    {
        TSettingsIni settings(file);
        EXPECT_TRUE(ReadWindowSettings(settings) == TWindowSettings()) << "an empty store";
        WriteWindowSettings(settings, values);
    }
    TSettingsIni settings(file);
    EXPECT_TRUE(ReadWindowSettings(settings) == values);
}

}  // namespace
}  // namespace brimlow
