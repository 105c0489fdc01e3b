#include "computer/player_kind.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<PlayerKind, std::string_view>, 4> NAMES{{
    {PlayerKind::HUMAN, "human"},
    {PlayerKind::WANDERER, "wanderer"},
    {PlayerKind::EATER, "eater"},
    {PlayerKind::HUNTER, "hunter"},
}};

}  // namespace

std::string_view playerKindName(PlayerKind kind) {
    for (const auto& [k, name] : NAMES)
        if (k == kind) return name;
    return {};
}

std::optional<PlayerKind> playerKindNamed(std::string_view name) {
    for (const auto& [kind, n] : NAMES)
        if (n == name) return kind;
    return std::nullopt;
}

std::string playerKindNames() {
    std::string names;
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
        if (i > 0) names += i + 1 < NAMES.size() ? ", " : " or ";
        names += NAMES[i].second;
    }
    return names;
}
