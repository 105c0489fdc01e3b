/*
 * Maps kinds to names and back by position in one table, so enum and table must stay in step;
 * matching is exact, case included.
 */
#include "computer/player_kind.h"

#include <algorithm>
#include <cstddef>

std::string_view playerKindName(PlayerKind kind) { return PLAYER_KIND_NAMES[static_cast<std::size_t>(kind)]; }

std::optional<PlayerKind> playerKindNamed(std::string_view name) {
    const auto found = std::find(PLAYER_KIND_NAMES.begin(), PLAYER_KIND_NAMES.end(), name);
    if (found == PLAYER_KIND_NAMES.end()) return std::nullopt;
    return static_cast<PlayerKind>(found - PLAYER_KIND_NAMES.begin());
}
