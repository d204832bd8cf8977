/*
 * Maps each window setting to a section and key through one table, which both reading and writing
 * walk from top to bottom. A row holds a function that returns a reference to its field in a
 * TWindowSettings, so the same row serves to fill the field and to fetch it. The function's type,
 * bool or text, decides which call on the settings store is made.
 */
#include "ui/windowsettings.h"

#include <array>
#include <string_view>
#include <variant>

#include "app/applicationshell.h"
#include "app/settingsini.h"

namespace brimlow {

namespace {

using TBoolField = bool& (*)(TWindowSettings&);
using TTextField = std::string& (*)(TWindowSettings&);

struct TSettingRow {
    std::string_view Section;
    std::string_view Key;
    std::variant<TBoolField, TTextField> Field;  // the value; its default is the field's
};

// Turns a row's lambda into the exact pointer type, so that the variant plainly holds the bool
// alternative.
constexpr TBoolField BoolField(TBoolField field) {
    return field;
}
constexpr TTextField TextField(TTextField field) {
    return field;
}

// The rows in the order the window has always written them.
const std::array<TSettingRow, 8> Rows = {{
    {"SVN", "LastSVNPath", TextField([](TWindowSettings& s) -> auto& { return s.LastPath; })},
    {"Common", "HideUnversionedDir",
     BoolField([](TWindowSettings& s) -> auto& { return s.HideNewDirs; })},
    {"Common", "HideUnversionedFile",
     BoolField([](TWindowSettings& s) -> auto& { return s.HideNewFiles; })},
    {"Common", "ShowCommitForm",
     BoolField([](TWindowSettings& s) -> auto& { return s.Options.ShowCommitForm; })},
    {"Common", "AllowEmptyComments",
     BoolField([](TWindowSettings& s) -> auto& { return s.Options.AllowEmptyComments; })},
    {"Common", "DefaultComments",
     TextField([](TWindowSettings& s) -> auto& { return s.Options.DefaultComments; })},
    {SvnProgramSection, SvnProgramKey,
     TextField([](TWindowSettings& s) -> auto& { return s.Options.SvnExe; })},
    {"Common", "NewFilesMask",
     TextField([](TWindowSettings& s) -> auto& { return s.NewFilesMask; })},
}};

}  // namespace

TWindowSettings ReadWindowSettings(const TSettingsIni& settings) {
    TWindowSettings values;
    for (const TSettingRow& row : Rows) {
        if (const TBoolField* field = std::get_if<TBoolField>(&row.Field)) {
            // The field still has its default from construction, which is passed on as the
            // fallback: ShowCommitForm stays true when its key is absent.
            bool& value = (*field)(values);
            value = settings.ReadBool(row.Section, row.Key, value);
        } else {
            // Not a bool row, so the text alternative is held and std::get cannot throw.
            std::string& value = std::get<TTextField>(row.Field)(values);
            value = settings.ReadString(row.Section, row.Key, value);
        }
    }
    return values;
}

void WriteWindowSettings(TSettingsIni& settings, const TWindowSettings& values) {
    TWindowSettings copy = values;  // the fields are reached through non-const references
    for (const TSettingRow& row : Rows) {
        if (const TBoolField* field = std::get_if<TBoolField>(&row.Field)) {
            settings.WriteBool(row.Section, row.Key, (*field)(copy));
        } else {
            settings.WriteString(row.Section, row.Key, std::get<TTextField>(row.Field)(copy));
        }
    }
}

}  // namespace brimlow
