// Who plays a side: a person at the keyboard or one of the computer players,
// each a stronger opponent than the one before.
#pragma once

#include <array>
#include <optional>
#include <string_view>

enum class PlayerKind { HUMAN, WANDERER, EATER, HUNTER };

// Every kind's name, in the kinds' order: the choices of --left and --right.
inline constexpr std::array<std::string_view, 4> PLAYER_KIND_NAMES{"human", "wanderer", "eater", "hunter"};

// "human", "wanderer", "eater", "hunter".
std::string_view playerKindName(PlayerKind kind);
std::optional<PlayerKind> playerKindNamed(std::string_view name);
