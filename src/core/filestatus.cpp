#include "core/filestatus.h"

namespace brimlow {

const std::array<std::string_view, FileStateCount> FileStateTexts = {
    "No Changes",
    "Changed remotely",
    "Changed localy",
    "Conflict",
    "Properties changed remotely",
    "Properies changed localy",
    "Properties Conflict",
    "Added to project",
    "Added localy",
    "Removed from project",
    "Deleted localy",
};

const std::array<std::string_view, FileActionCount> FileActionTexts = {
    "No changes",         "Upload to remote",  "Update local file",
    "Remove from remote", "Delete local file",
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
