/*
 * Serves settings from a TIniDocument in memory that is filled from disk once, on construction.
 * Reads never touch the file; the typed writes all go through WriteString, which changes a copy,
 * saves it and only then adopts it. KeepUnreadable carries a failed load over to the first write,
 * where the old file is moved out of the way before a new one takes its path.
 */
#include "app/settingsini.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "base/atomicfile.h"

namespace brimlow {

namespace {

// A settings file is a few kilobytes; anything this large is not one.
constexpr std::size_t MaxSettingsFileMebibytes = 16;

// Reads the whole file into `text`. Returns an empty reason when it was read or
// does not exist, otherwise why it cannot serve as a settings file.
std::string ReadSettingsText(const std::string& path, std::string& text) {
    TFileRead read = ReadWholeFile(path, MaxSettingsFileMebibytes);
    // No text means either a missing file, which is fine and gives no reason, or a failed read,
    // which does.
    if (!read.Text) {
        return read.Missing ? "" : read.Reason;
    }
    text = std::move(*read.Text);
    return text.find('\0') == std::string::npos ? "" : "it is not a text file";
}

bool PathExists(const std::string& path) {
    struct stat info {};
    // lstat looks at a symbolic link itself, so a link whose target is gone still counts as
    // present and is moved aside by rename.
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

TSettingsIni::TSettingsIni(std::string fileName, std::ostream& messages)
    : Path(std::move(fileName)), Messages(messages) {
    Load();
}

void TSettingsIni::Load() {
    std::string text;
    std::string reason = ReadSettingsText(Path, text);
    // Also taken for a missing file: text is still empty then, and parsing it gives an empty
    // document.
    if (reason.empty()) {
        Document = TIniDocument::Parse(text);
        return;
    }
    KeepUnreadable = true;
    Messages << "The settings file \"" << Path << "\" cannot be read (" << reason
             << "); starting with default settings. It will be kept as \"" << Path
             << ".bad\" when a setting is first saved.\n";
}

void TSettingsIni::MoveUnreadableAside() {
    if (!KeepUnreadable) {
        return;
    }
    std::string aside = Path + ".bad";
    // A file that has disappeared since the load needs no move. When the rename fails, the throw
    // leaves KeepUnreadable set, so the next write tries again instead of replacing the file.
    if (PathExists(Path) && std::rename(Path.c_str(), aside.c_str()) != 0) {
        throw EFileError("Cannot keep the unreadable settings file \"" + Path + "\" as \"" + aside +
                         "\": " + std::strerror(errno) + "; settings are not saved");
    }
    KeepUnreadable = false;
    Messages << "The unreadable settings file \"" << Path << "\" was kept as \"" << aside
             << "\".\n";
}

std::string TSettingsIni::ReadString(std::string_view section, std::string_view key,
                                     std::string_view defaultValue) const {
    std::optional<std::string> value = Document.Value(section, key);
    return value ? *value : std::string(defaultValue);
}

int TSettingsIni::ReadInteger(std::string_view section, std::string_view key,
                              int defaultValue) const {
    std::optional<std::string> value = Document.Value(section, key);
    if (!value || value->empty()) {
        return defaultValue;
    }
    const char* first = value->data();
    const char* last = first + value->size();
    // "+5" is read as 5. "+-5" and a lone "+" keep their sign, which from_chars refuses, so they
    // give the default.
    if (*first == '+' && value->size() > 1 && value->at(1) != '-') {
        ++first;  // from_chars takes "-" but not "+"
    }
    int number = 0;
    std::from_chars_result result = std::from_chars(first, last, number);
    // The ptr test refuses trailing text such as "12px", of which from_chars would accept the 12.
    return result.ec == std::errc() && result.ptr == last ? number : defaultValue;
}

bool TSettingsIni::ReadBool(std::string_view section, std::string_view key,
                            bool defaultValue) const {
    std::optional<std::string> value = Document.Value(section, key);
    if (!value || value->empty()) {
        return defaultValue;
    }
    // Only the first character counts: "10" is true, while "true" and "yes" are false.
    return value->front() == '1';
}

void TSettingsIni::WriteString(std::string_view section, std::string_view key,
                               std::string_view value) {
    TIniDocument changed = Document;
    // Throws for a bad name or value before anything on disk is touched. The move aside must come
    // before the write, which would otherwise replace the unreadable file.
    changed.SetValue(section, key, value);
    MoveUnreadableAside();
    WriteFileAtomically(Path, changed.Text());
    Document = std::move(changed);
}

void TSettingsIni::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void TSettingsIni::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

}  // namespace brimlow
