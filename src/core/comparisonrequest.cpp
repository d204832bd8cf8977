/*
 * Picks the comparison that suits an item's state, and turns a request into at most one
 * command-line word and back. Writer and parser share the word constants, so a change to a word
 * reaches both. A request survives the round trip if its revision is at least 1 for ckRevision and
 * 0 for the other kinds.
 */
#include "core/comparisonrequest.h"

#include <charconv>
#include <string_view>

namespace brimlow {

namespace {
constexpr std::string_view IncomingWord = "--incoming";
constexpr std::string_view BaseToHeadWord = "--base-head";
constexpr std::string_view RevisionWord = "--revision=";
constexpr std::string_view ConflictWord = "--conflict";
}  // namespace

TComparisonKind ComparisonFor(TFileState state) {
    switch (state) {
        case TFileState::fsChangedRemotely:
        case TFileState::fsPropsChangedRemotely:
        case TFileState::fsAddedRemotely:
        case TFileState::fsRemovedRemotely:
            return TComparisonKind::ckIncoming;
        // Conflicts land here too, so this answer alone does not show that an item has a
        // repository side.
        default:
            return TComparisonKind::ckLocal;
    }
}

bool HasConflict(TFileState state) {
    return state == TFileState::fsConflict || state == TFileState::fsPropsConflict;
}

bool HasIncomingSide(TFileState state) {
    // The conflict test is needed because ComparisonFor gives ckLocal for both conflict states.
    return HasConflict(state) || ComparisonFor(state) == TComparisonKind::ckIncoming;
}

std::vector<std::string> ComparisonArguments(const TComparisonRequest& request) {
    switch (request.Kind) {
        case TComparisonKind::ckIncoming:
            return {std::string(IncomingWord)};
        case TComparisonKind::ckBaseToHead:
            return {std::string(BaseToHeadWord)};
        case TComparisonKind::ckConflict:
            return {std::string(ConflictWord)};
        case TComparisonKind::ckRevision:
            return {std::string(RevisionWord) + std::to_string(request.Revision)};
        default:
            return {};
    }
}

std::optional<TComparisonRequest> ParseComparisonArguments(const std::vector<std::string>& extra) {
    if (extra.empty()) {
        return TComparisonRequest{};
    }
    // Two words are refused even when each is known, as a request has one kind.
    if (extra.size() > 1) {
        return std::nullopt;
    }
    std::string_view word = extra[0];
    if (word == IncomingWord) {
        return TComparisonRequest{TComparisonKind::ckIncoming, 0};
    }
    if (word == BaseToHeadWord) {
        return TComparisonRequest{TComparisonKind::ckBaseToHead, 0};
    }
    if (word == ConflictWord) {
        return TComparisonRequest{TComparisonKind::ckConflict, 0};
    }
    if (!word.starts_with(RevisionWord)) {
        return std::nullopt;
    }
    std::string_view digits = word.substr(RevisionWord.size());
    std::int32_t revision = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), revision);
    // from_chars stops at the first character that is no digit: "12x" yields 12 with `end` before
    // the x, so the whole text must be used up. An empty number or one beyond 32 bits sets
    // `error`; 0 and negative numbers fail the last test.
    if (error != std::errc() || end != digits.data() + digits.size() || revision < 1) {
        return std::nullopt;
    }
    return TComparisonRequest{TComparisonKind::ckRevision, revision};
}

}  // namespace brimlow
