// The program's one settings store: a file in INI layout read once when the store
// is opened and rewritten, atomically, after every single write.
#pragma once

#include <iostream>
#include <string>
#include <string_view>

#include "app/inidocument.h"

namespace brimlow {

// Typed values by section and key. Names are matched without regard to letter
// case. Use from one thread only.
class TSettingsIni {
public:
    // Opens the store over `fileName` and reads the file at once. A missing file
    // gives an empty store. A file that cannot be read (a folder in its place, no
    // permission, not text, unreasonably large) also gives an empty store: it is
    // reported on `messages` and left alone until the first write, which first
    // moves it aside to `fileName` + ".bad" (replacing an older copy).
    explicit TSettingsIni(std::string fileName, std::ostream& messages = std::cerr);

    const std::string& FileName() const { return Path; }

    // The text under `key`, or `defaultValue` when the key is missing.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // The whole decimal number (optional sign) under `key`; `defaultValue` when the
    // key is missing, empty, not a whole number or out of range.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    // True when the value starts with "1", false for any other non-empty value,
    // `defaultValue` when the key is missing or empty.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    // Each write sets one value and rewrites the whole file atomically; when it
    // fails the file and the store are left as they were. Throws
    // std::invalid_argument for a name or value the layout cannot hold (line
    // breaks, "=" in a key, ...) and EFileError when the file cannot be written.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    // Writes "1" for true and "0" for false.
    void WriteBool(std::string_view section, std::string_view key, bool value);

private:
    void Load();
    void MoveUnreadableAside();

    std::string Path;
    std::ostream& Messages;
    TIniDocument Document;
    bool KeepUnreadable = false;  // the file on disk could not be read: keep it aside
};

}  // namespace brimlow
