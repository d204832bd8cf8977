// The optional log of every svn command's output, switched on by "-debug".
#pragma once

#include <ctime>
#include <locale>
#include <string>

namespace brimlow {

// What the command line of brimlow asks for.
struct TLaunchArguments {
    bool Debug = false;  // the debug log is on
    std::string Folder;  // the working copy to open; "" for none
};

// Reads the arguments after the program name: an argument that is exactly
// "-debug" (whole, same letter case) turns the debug log on, at any position;
// the first other argument names the folder, whatever it looks like ("-DEBUG",
// "--debug" and "-debug=1" are folder names); later ones are ignored.
TLaunchArguments ParseLaunchArguments(int argc, const char* const* argv);

// The debug switch as set at start-up; false until ApplyDebugSwitch(true).
bool DebugEnabled();

// Sets DebugEnabled and, when on, makes every finished process run hand its
// standard output to DebugLog; when off, removes that hook.
void ApplyDebugSwitch(bool enabled);

// The log file: "debug.txt" in the settings folder.
std::string DebugLogFileName();

// Appends one entry to the log: a header line "debug launch: " + today's short
// date + the bytes 0x0A 0x0D, then `text` byte for byte. An empty text adds
// nothing but still creates the folder and the file. Safe to call from several
// threads: each entry is written whole. Throws EFileError when the file cannot be
// opened or written.
void DebugLog(const std::string& text);

// `date` in the short date format of `locale` (strftime's "%x").
std::string ShortDateText(const std::tm& date, const std::locale& locale);

// The locale the user chose in the environment (LC_ALL, LC_TIME, LANG); the
// classic locale when that one is not installed.
std::locale UserLocale();

}  // namespace brimlow
