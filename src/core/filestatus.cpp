#include "core/filestatus.h"

#include "base/markedtext.h"

namespace brimlow {

const std::array<std::string_view, FileStateCount> FileStateTexts = {
    TrNoop("No Changes"),
    TrNoop("Changed remotely"),
    TrNoop("Changed localy"),
    TrNoop("Conflict"),
    TrNoop("Properties changed remotely"),
    TrNoop("Properies changed localy"),
    TrNoop("Properties Conflict"),
    TrNoop("Added to project"),
    TrNoop("Added localy"),
    TrNoop("Removed from project"),
    TrNoop("Deleted localy"),
};

const std::array<std::string_view, FileActionCount> FileActionTexts = {
    TrNoop("No changes"),         TrNoop("Upload to remote"),  TrNoop("Update local file"),
    TrNoop("Remove from remote"), TrNoop("Delete local file"),
};

namespace {
constexpr std::array<std::string_view, FileStateCount> StateNames = {
    "fsNoChanges",       "fsChangedRemotely",      "fsChangedLocally",
    "fsConflict",        "fsPropsChangedRemotely", "fsPropsChangedLocally",
    "fsPropsConflict",   "fsAddedRemotely",        "fsAddedLocally",
    "fsRemovedRemotely", "fsDeletedLocally",
};
constexpr std::array<std::string_view, FileActionCount> ActionNames = {
    "faNone", "faUpload", "faUpdateLocal", "faRemoveRemote", "faDeleteLocal",
};
}  // namespace

std::string_view FileStateText(TFileState state) {
    return FileStateTexts.at(static_cast<std::size_t>(state));
}

std::string_view FileActionText(TFileAction action) {
    return FileActionTexts.at(static_cast<std::size_t>(action));
}

std::string_view FileStateName(TFileState state) {
    return StateNames.at(static_cast<std::size_t>(state));
}

std::string_view FileActionName(TFileAction action) {
    return ActionNames.at(static_cast<std::size_t>(action));
}

TFileAction EffectiveAction(TFileState /*state*/, TFileAction requested) {
    return requested;
}

}  // namespace brimlow
