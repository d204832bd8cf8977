// brimlow-cli props: one item's properties.
#include <iostream>
#include <string_view>

#include "cli/cli.h"
#include "cli/json.h"
#include "core/showntext.h"

namespace brimlow::cli {

namespace {

void PrintProperties(const TStringList& list, bool json) {
    if (!json) {
        // A value's line breaks are escaped, so it cannot forge a line of its own.
        for (std::size_t i = 0; i < list.Count(); ++i) {
            std::cout << ShownName(list.Name(i)) << '=' << ShownName(list.ValueFromIndex(i))
                      << '\n';
        }
        return;
    }
    std::cout << "[";
    const char* separator = "\n";
    for (std::size_t i = 0; i < list.Count(); ++i) {
        std::string_view value = list.ValueFromIndex(i);
        std::cout << separator << "{\"name\":" << JsonString(list.Name(i))
                  << ",\"value\":" << JsonString(value);
        if (!IsValidUtf8(value)) {
            // A binary value: "value" shows it with U+FFFD for the bytes that
            // are not text, "base64" holds it exactly.
            std::cout << ",\"base64\":\"" << EncodeBase64(value) << "\"";
        }
        std::cout << "}";
        separator = ",\n";
    }
    std::cout << "\n]\n";
}

}  // namespace

int RunProps(const TOptions& options) {
    if (options.Operands.size() != 2) {
        return UsageError("props takes a folder and a path");
    }
    TPlainCallback callback;
    TSVNVersionControl vc;
    SetUpBackEnd(vc, callback, options, options.Operands[0], {});
    TStringList list;
    try {
        if (!vc.GetProperties(options.Operands[1], list)) {
            return Failure(vc, "no properties read for " + ShownName(options.Operands[1]));
        }
    } catch (const std::exception& error) {
        return Failure(vc, error.what());
    }
    PrintProperties(list, options.Json);
    return 0;
}

}  // namespace brimlow::cli
