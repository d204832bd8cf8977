// The settings file rules: any bytes read as a settings file, typed reads of
// names taken from the input, and a write that must read back exactly and leave
// every other value as it was.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/inidocument.h"
#include "app/settingsini.h"
#include "base/asciitext.h"

namespace {

using namespace brimlow;

[[noreturn]] void Broken(const char* rule, const std::string& detail) {
    std::fprintf(stderr, "settings rule broken: %s: %s\n", rule, detail.c_str());
    std::abort();
}

// One file per fuzzing process, rewritten for every input and removed when the
// run ends (libFuzzer ends a timed run through exit()).
const std::string& ScratchFile() {
    static const std::string path = [] {
        std::string pattern = "/tmp/brimlow-fuzz-settings-XXXXXX";
        int fd = ::mkstemp(pattern.data());
        if (fd >= 0) {
            ::close(fd);
        }
        return pattern;
    }();
    static const bool removedAtExit = [] {
        return std::atexit([] { ::unlink(ScratchFile().c_str()); }) == 0;
    }();
    (void)removedAtExit;
    return path;
}

void ReadTyped(const std::string& text, const std::string& section, const std::string& key) {
    {
        std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
        out << text;
    }
    std::ostringstream messages;
    TSettingsIni settings(ScratchFile(), messages);
    settings.ReadString(section, key, "");
    settings.ReadInteger(section, key, 7);
    settings.ReadBool(section, key, true);
}

// A write of (section, key) must read back from the rewritten text and must not
// change what (otherSection, otherKey) reads as.
void WriteAndReadBack(TIniDocument document, const std::string& section, const std::string& key,
                      const std::string& value, const std::string& otherSection,
                      const std::string& otherKey) {
    bool same = EqualNoCase(section, otherSection) && EqualNoCase(key, otherKey);
    std::optional<std::string> otherBefore = document.Value(otherSection, otherKey);
    try {
        document.SetValue(section, key, value);
    } catch (const std::invalid_argument&) {
        return;  // a name or value the layout cannot hold
    }
    TIniDocument reread = TIniDocument::Parse(document.Text());
    if (reread.Value(section, key) != value) {
        Broken("a written value reads back", "[" + section + "] " + key + "=" + value);
    }
    if (!same && reread.Value(otherSection, otherKey) != otherBefore) {
        Broken("other values stay", "[" + otherSection + "] " + otherKey);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std::string section = input.ConsumeRandomLengthString(32);
    std::string key = input.ConsumeRandomLengthString(32);
    std::string value = input.ConsumeRandomLengthString(64);
    std::string otherSection = input.ConsumeRandomLengthString(32);
    std::string otherKey = input.ConsumeRandomLengthString(32);
    std::string text = input.ConsumeRemainingBytesAsString();
    ReadTyped(text, section, key);
    WriteAndReadBack(TIniDocument::Parse(text), section, key, value, otherSection, otherKey);
    return 0;
}
