/*
 * Checks how environment variables are read: EnvText gives an empty text for an unset variable,
 * and FirstSetEnvText returns the first value that is not empty, in the order the names are given.
 */
#include "base/environment.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "support/scopedenv.h"

namespace brimlow {
namespace {

using test::TScopedEnv;

TEST(EnvironmentTest, UnsetReadsAsEmpty) {
    ::unsetenv("BRIMLOW_TEST_UNSET");
    EXPECT_EQ(EnvText("BRIMLOW_TEST_UNSET"), "");
    // Blanks and a further equals sign belong to the value.
    TScopedEnv set("BRIMLOW_TEST_SET", "a b=c");
    EXPECT_EQ(EnvText("BRIMLOW_TEST_SET"), "a b=c");
}

TEST(EnvironmentTest, FirstSetSkipsUnsetAndEmptyVariables) {
    struct TCase {
        const char* All;  // nullptr: unset
        const char* Category;
        const char* Lang;
        const char* Expected;
    } cases[] = {
        {"de_DE.UTF-8", "fr_FR", "en_GB", "de_DE.UTF-8"},
        {nullptr, "fr_FR", "en_GB", "fr_FR"},
        {"", "", "en_GB", "en_GB"},
        {nullptr, nullptr, nullptr, ""},
        {"", "", "", ""},
    };
    const char* names[] = {"BRIMLOW_TEST_ALL", "BRIMLOW_TEST_CATEGORY", "BRIMLOW_TEST_LANG"};
    for (const TCase& c : cases) {
        const char* values[] = {c.All, c.Category, c.Lang};
        for (int i = 0; i < 3; ++i) {
            // Unset and set to nothing are different states of the environment, so both are
            // produced; the lookup must pass over either.
            if (values[i] != nullptr) {
                ::setenv(names[i], values[i], 1);
            } else {
                ::unsetenv(names[i]);
            }
        }
        EXPECT_EQ(FirstSetEnvText({names[0], names[1], names[2]}), c.Expected) << c.Expected;
    }
    // These variables were set directly, without a TScopedEnv to restore them, so they are removed
    // by hand.
    for (const char* name : names) {
        ::unsetenv(name);
    }
}

}  // namespace
}  // namespace brimlow
