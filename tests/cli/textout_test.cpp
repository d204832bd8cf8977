// brimlow-cli's text output: base64 for bytes that are not text.
#include "cli/textout.h"

#include <gtest/gtest.h>

namespace brimlow {
namespace {

TEST(TextOutTest, Base64) {
    const struct {
        std::string Bytes;
        std::string Text;
    } cases[] = {
        {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\0\xFF\xFE", 3), "AP/+"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeBase64(c.Bytes), c.Text) << c.Text;
    }
}

}  // namespace
}  // namespace brimlow
