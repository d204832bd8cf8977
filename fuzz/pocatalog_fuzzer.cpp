// The translation file reader: any bytes as a PO file, then a look-up of a key
// and a default text taken from the input.
#include <fuzzer/FuzzedDataProvider.h>

#include "base/pocatalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std::string key = input.ConsumeRandomLengthString(40);
    std::string defaultText = input.ConsumeRandomLengthString(40);
    std::string text = input.ConsumeRemainingBytesAsString();
    try {
        brimlow::TPoCatalog catalog = brimlow::TPoCatalog::Parse(text);
        catalog.Translate(key, defaultText);
    } catch (const brimlow::EPoError&) {
        // Malformed text is refused with a message; that is the expected outcome.
    }
    return 0;
}
