// The new-file masks: any mask text against any path, and the wildcard matcher
// checked against a plain dynamic-programming matcher.
#include <fuzzer/FuzzedDataProvider.h>

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "masks/filemask.h"

namespace {

// Whether `mask` matches all of `text`: matched[i][j] tells whether the first i
// characters of the mask match the first j of the text.
bool ReferenceMatch(std::u32string_view text, std::u32string_view mask) {
    std::vector<std::vector<bool>> matched(mask.size() + 1,
                                           std::vector<bool>(text.size() + 1, false));
    matched[0][0] = true;
    for (std::size_t i = 1; i <= mask.size(); ++i) {
        char32_t m = mask[i - 1];
        matched[i][0] = m == U'*' && matched[i - 1][0];
        for (std::size_t j = 1; j <= text.size(); ++j) {
            matched[i][j] = m == U'*' ? matched[i - 1][j] || matched[i][j - 1]
                                      : matched[i - 1][j - 1] && (m == U'?' || m == text[j - 1]);
        }
    }
    return matched[mask.size()][text.size()];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    QString masks = QString::fromUtf8(input.ConsumeRandomLengthString(200));
    QString path = QString::fromUtf8(input.ConsumeRemainingBytesAsString());
    brimlow::TFileMaskList(masks).Matches(path);

    std::u32string mask = masks.left(40).toStdU32String();
    std::u32string text = path.left(80).toStdU32String();
    if (brimlow::MatchesWildcard(text, mask) != ReferenceMatch(text, mask)) {
        std::fprintf(stderr, "the wildcard matcher disagrees with the reference\n");
        std::abort();
    }
    return 0;
}
